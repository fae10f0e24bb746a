// GBK <-> UTF-16 through the Windows code page functions, always with code page 936, whatever
// the system's ANSI code page is.
#include <windows.h>

#include <string>

#include "app/text.h"
#include "app/text_planes.h"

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

// `default_char` stands for what the code page cannot hold; UTF-8 takes none (it holds all).
std::string FromUtf16(UINT codePage, std::u16string_view utf16, const char* default_char) {
  if (utf16.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(utf16.data());
  const int length = static_cast<int>(utf16.size());
  const int size =
      WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, default_char, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide, length, result.data(), size, default_char, nullptr);
  return result;
}

}  // namespace

std::string TextCodecProblem() {
  return IsValidCodePage(kGbk) ? std::string() : "code page 936 (GBK) is not installed";
}

std::u16string GbkToUtf16(std::string_view gbk) { return ToUtf16(kGbk, gbk); }

std::string GbkToUtf8(std::string_view gbk) {
  return FromUtf16(CP_UTF8, ToUtf16(kGbk, gbk), nullptr);
}

GbkText Utf16ToGbk(std::u16string_view text) {
  return FromUtf16(kGbk, OnePlaceholderPerPair(text), "?");
}

GbkText GbkFromUtf8(std::string_view utf8) { return Utf16ToGbk(ToUtf16(CP_UTF8, utf8)); }

}  // namespace pelorin
