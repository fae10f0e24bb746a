// The label window class: fills its whole rectangle with the button-face colour, then draws its
// text in its font and colour without a text background, wrapped or on one vertically centred
// line as its record says, cut off at its edges.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

inline constexpr wchar_t kLabelClass[] = L"PelorinLabel";

// The label's ControlRecord is passed as the creation parameter; its font comes by WM_SETFONT.
bool RegisterLabelClass(HINSTANCE instance);

}  // namespace pelorin::win32
