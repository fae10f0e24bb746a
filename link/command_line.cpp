#include "link/command_line.h"

namespace pelorin {

ProgramAndArgument SplitAtFirstBlank(std::string_view commandLine) {
  const std::size_t blank = commandLine.find(' ');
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
  if (name.back() != '\\') name += '\\';
  name += program;
  if (program.find('.') == std::string_view::npos) name += ".exe";
  return name;
}

}  // namespace pelorin
