// The program's own window classes: what they share, and registering them.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

// A class with the arrow pointer and double-clicks, and nothing else set but its procedure and
// name.
WNDCLASSEXW WindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* name);
// True when the class is registered now, also when it was registered before.
bool RegisterWindowClass(const WNDCLASSEXW& type);

}  // namespace pelorin::win32
