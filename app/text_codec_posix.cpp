// GBK <-> UTF-16 through glibc's iconv.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/text.h"

namespace pelorin {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// How many input bytes an unconvertible character at the front of `rest` takes.
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipOneByte(std::string_view) { return 1; }

std::size_t SkipUtf16Character(std::string_view rest) {
  // A surrogate pair stands for one character; a lone surrogate is a character of its own.
  if (rest.size() >= 4) {
    char16_t first, second;
    std::memcpy(&first, rest.data(), 2);
    std::memcpy(&second, rest.data() + 2, 2);
    if (first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF) return 4;
  }
  return 2;
}

// Converts between two iconv encodings. Input that cannot be converted is skipped one character
// at a time, and `replacement` (already in the target encoding) stands for each.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, SkipRule skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(replacement);
  std::string output;
  output.reserve(input.size() * 2 + 8);
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out);
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: the character at `in` cannot be converted (or is cut short).
    output.append(replacement);
    std::size_t skipped = std::min(skip(std::string_view(in, inLeft)), inLeft);
    in += skipped;
    inLeft -= skipped;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return output;
}

std::string Utf16Bytes(char16_t unit) {
  return std::string(reinterpret_cast<const char*>(&unit), sizeof unit);
}

std::u16string ToUtf16(const char* from, std::string_view input) {
  std::string bytes = Convert(kUtf16, from, input, Utf16Bytes(u'\uFFFD'), SkipOneByte);
  std::u16string result(bytes.size() / 2, u'\0');
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return result;
}

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) { return ToUtf16("GBK", gbk); }

GbkText Utf16ToGbk(std::u16string_view utf16) {
  std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  return Convert("GBK", kUtf16, bytes, "?", SkipUtf16Character);
}

GbkText GbkFromUtf8(std::string_view utf8) { return Utf16ToGbk(ToUtf16("UTF-8", utf8)); }

}  // namespace pelorin
