#include "browser/pictures/picture_zoom.h"

#include <algorithm>
#include <cmath>

namespace pelorin::browser {

double FitScale(int content_width, int content_height, int area_width, int area_height) {
  if (content_width <= 0 || content_height <= 0 || area_width <= 0 || area_height <= 0) return 1;
  const double scale = std::min(static_cast<double>(area_width) / content_width,
                                static_cast<double>(area_height) / content_height);
  if (scale >= 1) return std::min<double>(std::floor(scale), kLargestZoom);
  return scale;
}

double ZoomScale(int zoom, int content_width, int content_height, int area_width, int area_height) {
  if (zoom == kFitZoom) return FitScale(content_width, content_height, area_width, area_height);
  return std::clamp(zoom, 1, kLargestZoom);
}

}  // namespace pelorin::browser
