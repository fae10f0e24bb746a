/*
 * Thin wrappers between the program's UTF-8 texts and the wide Win32 window texts, and for
 * creating child controls and placing them.
 */
#include "browser/win32/control_text.h"

#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {

void SetControlText(HWND control, std::string_view utf8) {
  SetWindowTextW(control, Wide(utf8).c_str());
}

std::wstring ControlText(HWND control) {
  // One character more than the length, for the null GetWindowTextW writes; the string is then cut
  // to the count actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

HWND AddChildControl(HWND parent, HINSTANCE instance, HFONT font, const wchar_t* kind,
                     std::string_view text, DWORD style, int id, DWORD extended) {
  // Controls start as 10 by 10 at the origin until MoveControl gives them their place.
  HWND control = CreateWindowExW(
      extended, kind, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void MoveControl(HWND control, const RECT& box) {
  MoveWindow(control, box.left, box.top, box.right - box.left, box.bottom - box.top, FALSE);
}

}  // namespace pelorin::win32::pictures
