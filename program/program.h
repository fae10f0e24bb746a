// The calculator program: its own routines and the table that binds the layout's handler names
// to the conversions (calc/) and the website launch (link/). It sits above app/, calc/ and link/.
#pragma once

#include <span>

#include "app/event.h"

namespace pelorin {

// Runs the whole life of the program; returns 0 after the message loop has ended.
int ProgramMain();
void InitGlobals();
void OnProgramExit();

// The handlers that layouts may name.
std::span<const NamedHandler> ProgramHandlers();

}  // namespace pelorin
