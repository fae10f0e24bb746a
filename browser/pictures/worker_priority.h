// Decoding threads run below the window's thread, so that a busy decode never makes the window
// wait for the processor.
#pragma once

namespace pelorin::browser {

// Lowers the calling thread's scheduling priority a little; does nothing where it cannot.
void LowerCurrentThreadPriority();

}  // namespace pelorin::browser
