/*
 * On Windows, drops the calling thread to below-normal priority.
 */
#include <windows.h>

#include "browser/pictures/worker_priority.h"

namespace pelorin::browser {

void LowerCurrentThreadPriority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace pelorin::browser
