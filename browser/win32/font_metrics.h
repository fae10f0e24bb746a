// How tall a line of text is in a window's font.
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

// The height of one line of `font` as drawn in `window`, with the font's spacing between lines.
int LineHeight(HWND window, HFONT font);

}  // namespace pelorin::win32::pictures
