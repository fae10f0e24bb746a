// Starting a program from a command line, as the website link does.
#pragma once

#include <optional>
#include <string_view>

namespace pelorin {

// Starts the program named by the command line. With wait false it waits at most one second for
// the program to settle; with wait true until it ends. True when the program was started.
bool LaunchCommandLine(std::string_view commandLine, bool wait,
                       std::optional<int> showMode = std::nullopt);

}  // namespace pelorin
