// Control texts: NUL-free byte strings in the Simplified Chinese code page (GBK, code page 936).
// A text that an operation hands out may also be none (an empty control gives none); operations
// that take a text treat none as "".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

using GbkText = std::string;
using MaybeText = std::optional<GbkText>;

// The one boundary between the program's GBK texts and a toolkit's Unicode (UTF-16).
// A character that GBK cannot hold becomes "?"; bytes that are not valid GBK become U+FFFD.
std::u16string GbkToUtf16(std::string_view gbk);
GbkText Utf16ToGbk(std::u16string_view utf16);

// GBK straight to UTF-8 (a server table's names); bytes that are not valid GBK become the
// system's replacement character (U+FFFD with glibc, '?' on Windows).
std::string GbkToUtf8(std::string_view gbk);

// Why the program's texts cannot be converted on this system (no GBK converter), or "" when
// they can. The program checks this at start and refuses to run on garbage.
std::string TextCodecProblem();

// Literals are written as UTF-8 in the sources and become GBK through this.
GbkText GbkFromUtf8(std::string_view utf8);

}  // namespace pelorin
