/*
 * On glibc, caps malloc at a single arena; elsewhere it does nothing.
 */
#include "browser/qt/heap_setup.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pelorin::browser::qt {

void UseOneHeapForAllThreads() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace pelorin::browser::qt
