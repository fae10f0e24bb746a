// Where the window may open: never larger than the screen's free area, and only where the
// title bar can still be reached (a screen may have gone, or a run may have ended before the
// window was placed). Toolkit-free, so that both windows and their tests share it.
#pragma once

#include <span>

#include "browser/state/remembered_state.h"

namespace pelorin::browser {

// A screen's free area (without panels and docks), in the toolkit's own units.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Room kept for the window manager's frame around the client area.
inline constexpr int kFrameSideRoom = 8;
inline constexpr int kFrameTopRoom = 40;

// The client size to open with: the size wanted, made smaller where the free area, less room
// for the frame, is smaller.
WindowSize FitToScreen(WindowSize wanted, const ScreenArea& free_area);

// The height of a title bar, and how much of its width must be on a screen to drag it by.
inline constexpr int kTitleBarHeight = 24;
inline constexpr int kTitleBarGrip = 100;

// Whether a window whose frame's top-left corner is at (placement.x, placement.y) shows its
// title bar on one of the screens: wholly in height, and at least kTitleBarGrip pixels (or its
// whole width, when narrower) across.
bool TitleBarOnAScreen(const WindowPlacement& placement, std::span<const ScreenArea> screens);

}  // namespace pelorin::browser
