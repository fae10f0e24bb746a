// Putting text on the Windows clipboard.
#pragma once

#include <windows.h>

#include <string_view>

namespace pelorin::win32::pictures {

// Replaces the clipboard's contents with the text (CF_UNICODETEXT); false when the clipboard
// could not be taken.
bool CopyToClipboard(HWND owner, std::wstring_view text);

}  // namespace pelorin::win32::pictures
