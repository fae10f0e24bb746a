/*
 * These helpers turn a command line into the file to start and its argument. SplitAtFirstBlank
 * gives the program and its argument. The program is then resolved either against the Windows
 * folder or through the absolute folders of a colon-separated search path.
 */
#include "link/command_line.h"

namespace pelorin {

ProgramAndArgument SplitAtFirstBlank(std::string_view commandLine) {
  const std::size_t blank = commandLine.find(' ');
  // "a  b" gives program "a" and argument " b". "a " gives no argument, because the blank is its
  // last byte.
  if (blank == std::string_view::npos) return {std::string(commandLine), std::nullopt};
  ProgramAndArgument split{std::string(commandLine.substr(0, blank)), std::nullopt};
  if (blank + 1 < commandLine.size()) split.argument = std::string(commandLine.substr(blank + 1));
  return split;
}

std::optional<std::string> WindowsApplicationName(std::string_view windowsFolder,
                                                  std::string_view commandLine) {
  const std::string_view program = commandLine.substr(0, commandLine.find_first_of(" \t"));
  if (program.empty() || windowsFolder.empty()) return std::nullopt;
  if (program.find_first_of("\\/:\"") != std::string_view::npos) return std::nullopt;

  std::string name(windowsFolder);
  // windowsFolder was checked to be non-empty above, so back() always has a byte to read.
  if (name.back() != '\\') name += '\\';
  name += program;
  if (program.find('.') == std::string_view::npos) name += ".exe";
  return name;
}

std::optional<std::string> FindProgramOnSearchPath(
    std::string_view name, std::string_view searchPath,
    const std::function<bool(const std::string&)>& isProgram) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    if (name.front() != '/' || !isProgram(std::string(name))) return std::nullopt;
    return std::string(name);
  }
  // Each colon-separated entry is tried in order; empty and relative ones are skipped. The last
  // entry is reached when find returns npos, and substr then takes the rest. With
  // "/usr/bin::bin:/bin" only /usr/bin/name and /bin/name are tried.
  while (true) {
    const std::size_t colon = searchPath.find(':');
    const std::string_view folder = searchPath.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate(folder);
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (isProgram(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    searchPath.remove_prefix(colon + 1);
  }
}

}  // namespace pelorin
