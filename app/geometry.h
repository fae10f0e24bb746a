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

// The outer rectangle's top-left corner: centred on the full screen, halves truncated.
Point CentredWindowOrigin(Size screen, Size window);

// Where a picture is drawn in a box: natural size when it fits, otherwise scaled down by the
// largest factor that fits (aspect kept, sizes truncated); centred with truncated half offsets.
Rect FitPicture(Size picture, Size box);

}  // namespace pelorin
