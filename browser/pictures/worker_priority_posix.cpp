#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "browser/pictures/worker_priority.h"

namespace pelorin::browser {

void LowerCurrentThreadPriority() {
#ifdef SYS_gettid
  // On Linux a thread has a nice value of its own, addressed by its thread id.
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) setpriority(PRIO_PROCESS, thread, nice + 5);
#endif
}

}  // namespace pelorin::browser
