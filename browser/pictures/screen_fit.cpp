/*
 * Fits a window to the screens: a wanted client size is clamped to one free area less frame room,
 * and a placement is checked for a title bar that can be reached on some screen.
 */
#include "browser/pictures/screen_fit.h"

#include <algorithm>

namespace pelorin::browser {

WindowSize FitToScreen(WindowSize wanted, const ScreenArea& free_area) {
  if (free_area.width <= 0 || free_area.height <= 0) return wanted;  // no screen known
  // A 1920×1080 free area caps the size at 1904×1032.
  return {std::min(wanted.width, free_area.width - 2 * kFrameSideRoom),
          std::min(wanted.height, free_area.height - kFrameTopRoom - kFrameSideRoom)};
}

bool TitleBarOnAScreen(const WindowPlacement& placement, std::span<const ScreenArea> screens) {
  const int grip = std::min(placement.width, kTitleBarGrip);
  for (const ScreenArea& screen : screens) {
    const bool in_height =
        placement.y >= screen.y && placement.y + kTitleBarHeight <= screen.y + screen.height;
    const int across = std::min(placement.x + placement.width, screen.x + screen.width) -
                       std::max(placement.x, screen.x);
    // A window whose width is zero or less never counts.
    if (in_height && across >= grip && grip > 0) return true;
  }
  return false;
}

}  // namespace pelorin::browser
