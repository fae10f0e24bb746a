// GBK <-> UTF-16 through glibc's iconv.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/text.h"

namespace pelorin {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Converts between two iconv encodings. Input that cannot be converted is skipped, a unit of
// `skipUnit` bytes at a time, and `replacement` (already in the target encoding) stands for it.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t skipUnit) {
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
    // EILSEQ or EINVAL: the input at `in` cannot be converted (or is cut short).
    output.append(replacement);
    std::size_t skip = std::min(skipUnit, inLeft);
    if (skipUnit == 2 && std::strcmp(from, kUtf16) == 0 && inLeft >= 4) {
      // A surrogate pair that has no GBK form stands as one character.
      char16_t unit;
      std::memcpy(&unit, in, 2);
      if (unit >= 0xD800 && unit <= 0xDBFF) skip = 4;
    }
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return output;
}

std::string Utf16Bytes(char16_t unit) {
  return std::string(reinterpret_cast<const char*>(&unit), sizeof unit);
}

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
  std::string bytes = Convert(kUtf16, "GBK", gbk, Utf16Bytes(u'\uFFFD'), 1);
  std::u16string result(bytes.size() / 2, u'\0');
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return result;
}

GbkText Utf16ToGbk(std::u16string_view utf16) {
  std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  return Convert("GBK", kUtf16, bytes, "?", 2);
}

GbkText GbkFromUtf8(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8, "?", 1); }

}  // namespace pelorin
