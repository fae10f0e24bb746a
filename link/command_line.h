// How a command line names the program to start and what it hands to that program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// A command line read the simple way the website command is written: the program is everything
// before the first blank, and everything after that blank, if anything, is its one argument, taken
// as it is (no quoting, no further splitting, no expansion of any kind).
struct ProgramAndArgument {
  std::string program;
  std::optional<std::string> argument;
  friend bool operator==(const ProgramAndArgument&, const ProgramAndArgument&) = default;
};
ProgramAndArgument SplitAtFirstBlank(std::string_view commandLine);

// The application name to give CreateProcess for a command line on Windows. A bare program name
// ("explorer.exe") is taken from the Windows folder, so that a file of that name beside the
// program or in the current folder can never be started in its place; ".exe" is added when the
// name has no extension. A name that already says where the program lies (a folder, a drive or
// quotes) gives none: Windows then takes the program from the command line, without searching.
std::optional<std::string> WindowsApplicationName(std::string_view windowsFolder,
                                                  std::string_view commandLine);

}  // namespace pelorin
