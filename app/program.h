// The program's own routines and the table that binds handler names to them.
#pragma once

#include <span>
#include <string_view>

#include "app/event.h"

namespace pelorin {

// Runs the whole life of the program; returns 0 after the message loop has ended.
int ProgramMain();
void InitGlobals();
void OnProgramExit();

// The handlers that layouts may name.
std::span<const NamedHandler> ProgramHandlers();

// The folder that holds the program file: its path up to, not including, the last separator.
std::string_view ProgramFolder(std::string_view programPath);
// Makes the program's folder the current directory (programs it starts inherit it).
void SetCurrentDirectoryToProgramFolder();

}  // namespace pelorin
