// The picture pane's scrolling: a picture (already zoomed) larger than the pane gets scroll
// bars and can be dragged; one that fits is centred. Toolkit-free, in device pixels.
#pragma once

namespace pelorin::browser {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Which scroll bars a pane needs and what is left of it for the picture. A bar takes
// `bar_thickness` pixels of the pane, which may make the other bar needed too.
struct PaneBars {
  bool horizontal = false;
  bool vertical = false;
  PixelSize view;  // the pane less the bars shown
  friend bool operator==(const PaneBars&, const PaneBars&) = default;
};
PaneBars BarsFor(PixelSize picture, PixelSize pane, int bar_thickness);

// The largest scroll position on each axis: how far the picture overhangs the view (0 where
// it fits).
PixelPoint ScrollLimit(PixelSize picture, PixelSize view);
// A wanted scroll position, kept within 0 and the limit.
PixelPoint ClampScroll(PixelSize picture, PixelSize view, PixelPoint wanted);
// Where the picture's top-left corner is drawn in the view: centred along an axis where it
// fits, else moved left or up by the scroll position.
PixelPoint PictureOrigin(PixelSize picture, PixelSize view, PixelPoint scroll);
// Dragging the picture: the scroll position when the button went down, moved against the
// pointer's way since then, so that the picture follows the pointer.
PixelPoint Pan(PixelSize picture, PixelSize view, PixelPoint scroll_at_press, PixelPoint press,
               PixelPoint now);

}  // namespace pelorin::browser
