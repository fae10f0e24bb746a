// The window's dots per inch and what follows from them: the program declares itself
// per-monitor DPI aware in its manifest, so Windows does not stretch its window and it lays
// itself out and picks its fonts for the DPI of the monitor it is on.
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

inline constexpr int kStandardDpi = 96;

// The DPI the window is drawn at: GetDpiForWindow where Windows has it (10 and later), else the
// screen's.
int WindowDpi(HWND window);

// `value` pixels at 96 DPI, at `dpi`.
int ScaleForDpi(int value, int dpi);

// The system's message font at `dpi`, `height_percent` of its size, in `weight` (0: its own).
HFONT MessageFontForDpi(int dpi, int height_percent, LONG weight);

}  // namespace pelorin::win32::pictures
