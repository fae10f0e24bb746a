// The program's own window classes: what they share, and registering them.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

// A class with the arrow pointer and double-clicks, and nothing else set but its procedure and
// name.
WNDCLASSEXW WindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* name);
// True when the class is registered now, also when it was registered before.
bool RegisterWindowClass(const WNDCLASSEXW& type);

// For WM_NCCREATE: keeps the pointer the window was created with (CreateWindowExW's last
// argument, in the CREATESTRUCTW that lparam points to) as the window's user data, and returns it.
void* KeepCreationPointer(HWND window, LPARAM lparam);

// The procedure of a class whose every window belongs to one object, the one its CreateWindowExW
// was given: at WM_NCCREATE the object learns its window (in the member kWindow), and from then
// on its Handle(message, wparam, lparam) answers every message. Messages before that go to
// DefWindowProcW. An owner whose Handle is private names this template its friend.
template <class Owner, HWND Owner::*kWindow>
LRESULT CALLBACK RoutedWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    static_cast<Owner*>(KeepCreationPointer(window, lparam))->*kWindow = window;
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return owner->Handle(message, wparam, lparam);
}

}  // namespace pelorin::win32
