// Making, reading, writing and placing the browser's controls, in UTF-8 as the texts are kept.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pelorin::win32::pictures {

void SetControlText(HWND control, std::string_view utf8);
std::wstring ControlText(HWND control);
// A visible child control of `parent` in `font`.
HWND AddChildControl(HWND parent, HINSTANCE instance, HFONT font, const wchar_t* kind,
                     std::string_view text, DWORD style, int id, DWORD extended = 0);
// Moves a control without repainting it (its parent repaints once it is laid out).
void MoveControl(HWND control, const RECT& box);

}  // namespace pelorin::win32::pictures
