// GBK holds no character beyond the Basic Multilingual Plane.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// `utf16` with each surrogate pair (one character beyond the Basic Multilingual Plane) replaced
// by one "?". The system converters would otherwise treat such a character in their own way:
// the Windows code page functions give a "?" for each half, and glibc drops the invisible
// language-tag characters (U+E0000 to U+E007F) without a trace. Lone surrogates stay as they
// are; the converters report them as unconvertible.
std::u16string OnePlaceholderPerPair(std::u16string_view utf16);

}  // namespace pelorin
