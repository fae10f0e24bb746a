/*
 * Workers append finished decodes under one mutex; TakeAll swaps the whole list out at once, and
 * WaitUntil sleeps on the condition variable until the list is non-empty or the deadline passes.
 */
#include "browser/pictures/decoded_inbox.h"

#include <utility>

namespace pelorin::browser {

void DecodedInbox::Put(DecodedThumbnail decoded) {
  {
    std::lock_guard lock(mutex_);
    decoded_.push_back(std::move(decoded));
  }
  // Waiters are woken after the lock is released, so they need not block on the mutex Put still
  // holds.
  arrived_.notify_all();
}

std::vector<DecodedThumbnail> DecodedInbox::TakeAll() {
  std::lock_guard lock(mutex_);
  return std::exchange(decoded_, {});
}

bool DecodedInbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_until(lock, deadline, [this] { return !decoded_.empty(); });
}

}  // namespace pelorin::browser
