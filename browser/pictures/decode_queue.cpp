/*
 * Holds decode requests under one mutex between the model and the worker threads. The model pushes
 * requests, at the back or at the front for urgent ones, and prunes them with Retain. Workers
 * block in WaitNext or poll with TryNext. Close empties the queue and wakes every waiting worker
 * so it can leave.
 */
#include "browser/pictures/decode_queue.h"

#include <algorithm>

namespace pelorin::browser {

// Called with the mutex held. A request is a duplicate only when both key and max_side match, so a
// thumbnail and a full-size decode of the same cell can both wait.
bool DecodeQueue::IsWaiting(const DecodeRequest& request) const {
  return std::any_of(requests_.begin(), requests_.end(), [&](const DecodeRequest& waiting) {
    return waiting.key == request.key && waiting.max_side == request.max_side;
  });
}

bool DecodeQueue::Push(DecodeRequest request) {
  {
    std::lock_guard lock(mutex_);
    if (closed_ || IsWaiting(request)) return false;
    requests_.push_back(std::move(request));
  }
  // Notifying after the lock is released lets the woken worker take the mutex without waiting for
  // this thread.
  wake_.notify_one();
  return true;
}

bool DecodeQueue::PushFront(DecodeRequest request) {
  {
    std::lock_guard lock(mutex_);
    if (closed_ || IsWaiting(request)) return false;
    requests_.push_front(std::move(request));
  }
  wake_.notify_one();
  return true;
}

std::vector<std::pair<ThumbnailKey, int>> DecodeQueue::Retain(std::uint64_t generation,
                                                              IndexRange thumbnails,
                                                              IndexRange full_size) {
  std::vector<std::pair<ThumbnailKey, int>> dropped;
  std::lock_guard lock(mutex_);
  const auto stale = [&](const DecodeRequest& request) {
    // max_side 0 marks a full-size decode. With generation 3 and thumbnails wanted for indexes 40
    // through 79, a thumbnail request for index 90 is dropped, and so is any request from
    // generation 2.
    const IndexRange& wanted = request.max_side == 0 ? full_size : thumbnails;
    return request.key.generation != generation || !wanted.Contains(request.key.index);
  };
  for (const DecodeRequest& request : requests_) {
    // The dropped keys and sides are returned so the caller can forget them as requested.
    if (stale(request)) dropped.emplace_back(request.key, request.max_side);
  }
  std::erase_if(requests_, stale);
  return dropped;
}

std::optional<DecodeRequest> DecodeQueue::WaitNext() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return closed_ || !requests_.empty(); });
  // Close clears the queue, so after it no request is handed out and each waiting worker gets
  // none.
  if (closed_) return std::nullopt;
  DecodeRequest next = std::move(requests_.front());
  requests_.pop_front();
  return next;
}

std::optional<DecodeRequest> DecodeQueue::TryNext() {
  std::lock_guard lock(mutex_);
  if (closed_ || requests_.empty()) return std::nullopt;
  DecodeRequest next = std::move(requests_.front());
  requests_.pop_front();
  return next;
}

void DecodeQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    requests_.clear();
  }
  wake_.notify_all();
}

std::size_t DecodeQueue::waiting() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

}  // namespace pelorin::browser
