// Monster names as the program shows them: GBK bytes from a Paradox table become UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/text.h"

namespace pelorin::server_tables {

// Many names at once, each as GbkToUtf8 (app/text.h) gives it: one conversion call for a few
// hundred names is several times faster than one call a name. A name holds no NUL byte (a field
// ends at its first).
std::vector<std::string> GbkNamesToUtf8(const std::vector<std::string_view>& names);

}  // namespace pelorin::server_tables
