// The panes' layout at any DPI: the parts' fixed sizes (margins, the list's and the picture
// pane's widths, the labels) grow with the DPI, as the fonts in them do.
#pragma once

#include "browser/win32/pane_layout.h"

namespace pelorin::win32::pictures {

// LayOutPanes for a client area of `width` x `height` device pixels at `dpi` (96 is 100 %),
// `line` being the height of one line of the window's font in device pixels.
PaneLayout LayOutPanesForDpi(int width, int height, int line, int dpi);

// The smallest client size at `dpi`.
SIZE MinimumClientSize(int dpi);

}  // namespace pelorin::win32::pictures
