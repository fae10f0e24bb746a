/*
 * Walks the UTF-16 units once, turning each well-formed surrogate pair into a single '?' and
 * copying every other unit, lone surrogates included.
 */
#include "app/text_planes.h"

namespace pelorin {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string OnePlaceholderPerPair(std::u16string_view utf16) {
  std::u16string result;
  result.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const bool pair =
        IsHighSurrogate(utf16[i]) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1]);
    result += pair ? u'?' : utf16[i];
    // Skips the low half so that the pair gives one '?'; e.g. the units 0xD83D 0xDC00 become one
    // '?'.
    if (pair) ++i;
  }
  return result;
}

}  // namespace pelorin
