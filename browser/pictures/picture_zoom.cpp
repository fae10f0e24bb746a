/*
 * This holds the scale arithmetic for the picture pane and the remembered zoom, which is stored
 * under one settings key as "fit" or as the zoom's digits.
 */
#include "browser/pictures/picture_zoom.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace pelorin::browser {
namespace {

constexpr std::string_view kZoomKey = "picture/zoom";

}  // namespace

double FitScale(int content_width, int content_height, int area_width, int area_height) {
  if (content_width <= 0 || content_height <= 0 || area_width <= 0 || area_height <= 0) return 1;
  const double scale = std::min(static_cast<double>(area_width) / content_width,
                                static_cast<double>(area_height) / content_height);
  // Example: 100 by 50 content in a 350 by 400 area gives min(3.5, 8) = 3.5, floored to 3; in a
  // 50-wide area it gives 0.5, which is kept as a fraction.
  if (scale >= 1) return std::min<double>(std::floor(scale), kLargestZoom);
  return scale;
}

double ZoomScale(int zoom, int content_width, int content_height, int area_width, int area_height) {
  if (zoom == kFitZoom) return FitScale(content_width, content_height, area_width, area_height);
  // Any other value is clamped to 1..kLargestZoom, so a zoom below 1 draws at real size.
  return std::clamp(zoom, 1, kLargestZoom);
}

int LoadPictureZoom(const SettingsStore& store) {
  const std::optional<std::string> stored = store.Read(kZoomKey);
  if (stored == "fit") return kFitZoom;
  for (int zoom = 1; zoom <= kLargestZoom; ++zoom) {
    if (stored == std::to_string(zoom)) return zoom;
  }
  return 1;
}

void SavePictureZoom(SettingsStore& store, int zoom) {
  if (zoom == kFitZoom) {
    store.Write(kZoomKey, "fit");
  } else if (zoom >= 1 && zoom <= kLargestZoom) {
    store.Write(kZoomKey, std::to_string(zoom));
  }
}

}  // namespace pelorin::browser
