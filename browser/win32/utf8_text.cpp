/*
 * Converts text between UTF-8 and UTF-16; the UTF-16 to UTF-8 direction uses WideCharToMultiByte.
 */
#include "browser/win32/utf8_text.h"

#include <windows.h>

#include "app/win32/wide_text.h"

namespace pelorin::win32::pictures {

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

std::string Utf8(std::wstring_view wide) {
  // Handled first because a zero length makes WideCharToMultiByte fail. With an explicit length no
  // terminator is counted. If the first call fails, it gives size 0 and the result is empty.
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace pelorin::win32::pictures
