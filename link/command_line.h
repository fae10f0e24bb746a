// How a command line names the program to start and what it hands to that program.
#pragma once

#include <functional>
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

// The file to start for a program name on POSIX systems, searched in a PATH-style list of
// folders separated by colons. Only absolute folders count: an empty entry or a relative one would
// mean the current folder (which the program sets to its own), so a file placed there could be
// started in place of the real program. A name with a slash is taken as it is when absolute and
// refused when relative. `isProgram` says whether a file may be started; none when no folder
// holds one.
std::optional<std::string> FindProgramOnSearchPath(
    std::string_view name, std::string_view searchPath,
    const std::function<bool(const std::string&)>& isProgram);

}  // namespace pelorin
