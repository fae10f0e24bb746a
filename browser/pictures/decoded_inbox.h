// Finished decodes on their way from the worker threads to the model's thread. A worker puts
// each one in and posts a task that takes out whatever has arrived; the model's thread may also
// wait for them, for a bounded time, when it needs them at once (the window's first paint).
// Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "browser/pictures/thumbnail_workers.h"

namespace pelorin::browser {

class DecodedInbox {
 public:
  void Put(DecodedThumbnail decoded);
  // Everything that has arrived, in the order it arrived; the inbox is then empty.
  std::vector<DecodedThumbnail> TakeAll();
  // Waits until something is in the inbox or `deadline` has passed; true when something is.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<DecodedThumbnail> decoded_;
};

}  // namespace pelorin::browser
