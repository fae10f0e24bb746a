// Placing the window on the screen and the banner in its box.
#pragma once

#include "app/layout.h"

namespace pelorin {

struct Size {
  int width, height;
  friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
  int left, top, width, height;
  friend constexpr bool operator==(Rect, Rect) = default;
};

// The frame around a window's client area, in pixels on each side.
struct FrameWidths {
  int left, top, right, bottom;
};
// The fixed dialog frame of the classic Windows look: a 3-pixel border and a 19-pixel caption.
inline constexpr FrameWidths kClassicDialogFrame{3, 22, 3, 3};

// The client area inside an outer size and a frame: 451 x 410 in the classic frame is 445 x 385.
Size ClientSize(Size outer, FrameWidths frame);

// The outer rectangle's top-left corner: centred on the full screen, halves truncated.
Point CentredWindowOrigin(Size screen, Size window);

// Where a picture is drawn in a box: natural size when it fits, otherwise scaled down by the
// largest factor that fits (aspect kept, sizes truncated); centred with truncated half offsets.
Rect FitPicture(Size picture, Size box);

}  // namespace pelorin
