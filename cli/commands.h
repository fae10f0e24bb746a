// pelorin-archive's commands over the archive library and the code tables.
#pragma once

#include <string>
#include <vector>

#include "cli/platform.h"

namespace pelorin::cli {

enum ExitCode { kSuccess = 0, kBadInput = 1, kWrongUsage = 2 };

// Runs the tool on its arguments (UTF-8, without the program's name).
int RunTool(const std::vector<std::string>& arguments, Console& console);

}  // namespace pelorin::cli
