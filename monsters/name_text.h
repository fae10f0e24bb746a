// Monster names as the program shows them: GBK bytes from a Paradox table become UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::monsters {

// GBK to UTF-8; bytes that are not valid GBK (a character cut by a full field) become the
// system's replacement character (U+FFFD with glibc, '?' on Windows).
std::string GbkToUtf8(std::string_view gbk);

// Many names at once, each as GbkToUtf8 gives it: one conversion call for a whole table is
// several times faster than one call a name. A name holds no NUL byte (a field ends at its first).
std::vector<std::string> GbkNamesToUtf8(const std::vector<std::string_view>& names);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace pelorin::monsters
