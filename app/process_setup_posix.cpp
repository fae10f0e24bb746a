/*
 * Reads the running program's path from /proc/self/exe and makes its folder the current directory,
 * doing nothing when any step fails.
 */
#include <filesystem>
#include <string>
#include <system_error>

#include "app/process_setup.h"

namespace pelorin {

void SetCurrentDirectoryToProgramFolder() {
  std::error_code error;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return;
  std::string folder(ProgramFolder(program));
  if (!folder.empty()) std::filesystem::current_path(folder, error);
}

}  // namespace pelorin
