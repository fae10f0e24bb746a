/*
 * This is device-pixel geometry for the picture pane: BarsFor gives the view left over after the
 * scroll bars, and the clamp, origin and pan functions keep each scroll position between 0 and
 * ScrollLimit for that view.
 */
#include "browser/pictures/picture_scrolling.h"

#include <algorithm>

namespace pelorin::browser {

PaneBars BarsFor(PixelSize picture, PixelSize pane, int bar_thickness) {
  PaneBars bars;
  bars.horizontal = picture.width > pane.width;
  bars.vertical = picture.height > pane.height;
  // One bar narrows the pane for the other: settled after one more look each way.
  if (bars.horizontal && !bars.vertical)
    bars.vertical = picture.height > pane.height - bar_thickness;
  if (bars.vertical && !bars.horizontal)
    bars.horizontal = picture.width > pane.width - bar_thickness;
  bars.view = {std::max(0, pane.width - (bars.vertical ? bar_thickness : 0)),
               std::max(0, pane.height - (bars.horizontal ? bar_thickness : 0))};
  return bars;
}

PixelPoint ScrollLimit(PixelSize picture, PixelSize view) {
  return {std::max(0, picture.width - view.width), std::max(0, picture.height - view.height)};
}

PixelPoint ClampScroll(PixelSize picture, PixelSize view, PixelPoint wanted) {
  const PixelPoint limit = ScrollLimit(picture, view);
  return {std::clamp(wanted.x, 0, limit.x), std::clamp(wanted.y, 0, limit.y)};
}

PixelPoint PictureOrigin(PixelSize picture, PixelSize view, PixelPoint scroll) {
  const PixelPoint at = ClampScroll(picture, view, scroll);
  return {picture.width <= view.width ? (view.width - picture.width) / 2 : -at.x,
          picture.height <= view.height ? (view.height - picture.height) / 2 : -at.y};
}

PixelPoint Pan(PixelSize picture, PixelSize view, PixelPoint scroll_at_press, PixelPoint press,
               PixelPoint now) {
  // Dragging the pointer 30 pixels right lowers the scroll x by 30, within the clamp.
  return ClampScroll(
      picture, view,
      {scroll_at_press.x - (now.x - press.x), scroll_at_press.y - (now.y - press.y)});
}

}  // namespace pelorin::browser
