/*
 * These functions convert between the program's GBK and UTF-8 texts and the wide strings that
 * Windows functions take.
 */
#include "app/win32/wide_text.h"

#include <windows.h>

namespace pelorin::win32 {

std::wstring WideFromGbk(std::string_view gbk) {
  std::u16string utf16 = GbkToUtf16(gbk);
  // The wstring is built by copying unit by unit, which keeps each 16-bit value unchanged.
  return std::wstring(utf16.begin(), utf16.end());
}

GbkText GbkFromWide(std::wstring_view wide) {
  return Utf16ToGbk(std::u16string(wide.begin(), wide.end()));
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  int length = static_cast<int>(utf8.size());
  // The first call, with no buffer, only returns the length in wide characters that the second
  // call fills.
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

}  // namespace pelorin::win32
