// How the picture browser's process uses the C library's heap.
#pragma once

namespace pelorin::browser::qt {

// One heap for every thread: thumbnails are made on worker threads and freed on the window's
// thread, and with a heap per thread the freed memory stays scattered over several heaps that
// none of the threads reuses (about 10 MB more at the peak while scrolling a large archive).
void UseOneHeapForAllThreads();

}  // namespace pelorin::browser::qt
