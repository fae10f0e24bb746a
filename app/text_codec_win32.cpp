// GBK <-> UTF-16 through the Windows code page functions, always with code page 936, whatever
// the system's ANSI code page is.
#include <windows.h>

#include <string>

#include "app/text.h"

namespace pelorin {
namespace {

constexpr UINT kGbk = 936;

std::u16string ToUtf16(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  int size =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string result(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(result.data()), size);
  return result;
}

// GBK holds no character beyond the Basic Multilingual Plane. The code page functions would
// turn each half of a surrogate pair into its own "?"; the pair is one character and becomes one.
std::u16string OnePlaceholderPerPair(std::u16string_view utf16) {
  std::u16string result;
  result.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char16_t unit = utf16[i];
    bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() &&
                utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
    result += pair ? u'?' : unit;
    if (pair) ++i;
  }
  return result;
}

}  // namespace

std::string TextCodecProblem() {
  return IsValidCodePage(kGbk) ? std::string() : "code page 936 (GBK) is not installed";
}

std::u16string GbkToUtf16(std::string_view gbk) { return ToUtf16(kGbk, gbk); }

GbkText Utf16ToGbk(std::u16string_view text) {
  if (text.empty()) return {};
  std::u16string utf16 = OnePlaceholderPerPair(text);
  const auto* wide = reinterpret_cast<const wchar_t*>(utf16.data());
  int length = static_cast<int>(utf16.size());
  int size = WideCharToMultiByte(kGbk, 0, wide, length, nullptr, 0, "?", nullptr);
  GbkText result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(kGbk, 0, wide, length, result.data(), size, "?", nullptr);
  return result;
}

GbkText GbkFromUtf8(std::string_view utf8) { return Utf16ToGbk(ToUtf16(CP_UTF8, utf8)); }

}  // namespace pelorin
