#include "link/launch.h"

namespace pelorin {

bool LaunchCommandLine(std::string_view, bool, std::optional<int>) { return false; }

}  // namespace pelorin
