// The process's working folder: programs the run time starts inherit it.
#pragma once

#include <string_view>

namespace pelorin {

// The folder that holds the program file: its path up to, not including, the last separator.
std::string_view ProgramFolder(std::string_view programPath);
// Makes the program's folder the current directory (programs it starts inherit it).
void SetCurrentDirectoryToProgramFolder();

}  // namespace pelorin
