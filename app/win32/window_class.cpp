#include "app/win32/window_class.h"

namespace pelorin::win32 {

WNDCLASSEXW WindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* name) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  // The second press of a double-click comes as a double-click, not as another press.
  type.style = CS_DBLCLKS;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = name;
  return type;
}

bool RegisterWindowClass(const WNDCLASSEXW& type) {
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void* KeepCreationPointer(HWND window, LPARAM lparam) {
  void* pointer = reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pointer));
  return pointer;
}

}  // namespace pelorin::win32
