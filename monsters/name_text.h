// Monster names as the program shows them: GBK bytes from a Paradox table become UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pelorin::monsters {

// GBK to UTF-8; bytes that are not valid GBK (a character cut by a full field) become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace pelorin::monsters
