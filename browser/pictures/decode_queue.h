// Decode requests waiting for a worker. The model's thread adds requests and tells the queue
// which cells are on screen; requests for cells that scrolled away are dropped before a worker
// takes them. Thread-safe.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "browser/pictures/grid_navigation.h"
#include "browser/pictures/thumbnail_cache.h"

namespace pelorin::browser {

// Everything a worker needs, and all it owns: which slot, of which archive, at what size.
struct DecodeRequest {
  ThumbnailKey key;
  std::shared_ptr<const archive::Archive> archive;
  int max_side = kThumbnailSide;  // 0: the full picture (the selection, the animation)
};

class DecodeQueue {
 public:
  // Queues a request behind those already waiting; false (and nothing queued) when a request
  // for the same key and size is already waiting.
  bool Push(DecodeRequest request);
  // Queues a request ahead of every other one.
  bool PushFront(DecodeRequest request);

  // Drops every waiting request of another generation, every thumbnail request outside
  // `thumbnails` (the cells on screen) and every full-size request outside `full_size`; returns
  // the dropped requests' keys and sizes so the model may ask for them again later.
  std::vector<std::pair<ThumbnailKey, int>> Retain(std::uint64_t generation, IndexRange thumbnails,
                                                   IndexRange full_size);

  // The next request, waiting for one; none once the queue is closed.
  std::optional<DecodeRequest> WaitNext();
  // The next request if one is waiting.
  std::optional<DecodeRequest> TryNext();

  // Wakes every waiting worker; from now on WaitNext returns none.
  void Close();
  std::size_t waiting() const;

 private:
  bool IsWaiting(const DecodeRequest& request) const;  // with the lock held

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<DecodeRequest> requests_;
  bool closed_ = false;
};

}  // namespace pelorin::browser
