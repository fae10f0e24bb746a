// The message loop. Every message taken from the queue first meets the window's keyboard rules,
// then the input-event step (input handlers run before the control sees the input), and is then
// translated and dispatched unless one of them took it.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

class Win32Layer;

// Runs until the quit request is taken; gives its exit code.
int RunQueue(Win32Layer& layer);
void HandleQueuedMessage(Win32Layer& layer, const MSG& message);

}  // namespace pelorin::win32
