// The top-level window's class and procedure: close, destroy, move and resize become the window's
// events; button clicks and edit box changes (also those passed on by group boxes) become the
// controls' events; edit boxes get their white background; the focus is remembered while the
// window is inactive.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"PelorinWindow";

// The window is created with its Win32Layer as the creation parameter.
bool RegisterMainWindowClass(HINSTANCE instance, HICON largeIcon, HICON smallIcon);

}  // namespace pelorin::win32
