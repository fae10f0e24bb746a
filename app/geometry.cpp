/*
 * Pure integer arithmetic that places the window on the screen and fits the banner picture into
 * its box, with no state shared between the functions.
 */
#include "app/geometry.h"

#include <cstdint>

namespace pelorin {

Point CentredWindowOrigin(Size screen, Size window) {
  // A 1024 x 768 screen and a 451 x 410 window give the origin (286, 179).
  return {(screen.width - window.width) / 2, (screen.height - window.height) / 2};
}

Size ClientSize(Size outer, FrameWidths frame) {
  return {outer.width - frame.left - frame.right, outer.height - frame.top - frame.bottom};
}

Rect FitPicture(Size picture, Size box) {
  Size shown = picture;
  if (picture.width > box.width || picture.height > box.height) {
    // Compare the two scale factors box/picture exactly by cross-multiplying.
    auto widthLimited = static_cast<std::int64_t>(box.width) * picture.height <=
                        static_cast<std::int64_t>(box.height) * picture.width;
    // Ties take the width branch: a 320 x 112 picture in a 160 x 56 box gives 17920 on both sides
    // and is drawn at {0, 0, 160, 56}. The 64-bit products keep the cross-multiplication from
    // overflowing int.
    if (widthLimited) {
      shown = {box.width, static_cast<int>(static_cast<std::int64_t>(picture.height) * box.width /
                                           picture.width)};
    } else {
      shown = {
          static_cast<int>(static_cast<std::int64_t>(picture.width) * box.height / picture.height),
          box.height};
    }
  }
  return {(box.width - shown.width) / 2, (box.height - shown.height) / 2, shown.width,
          shown.height};
}

}  // namespace pelorin
