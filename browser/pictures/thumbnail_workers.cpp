/*
 * Runs a pool of lowered-priority threads. Each thread loops on the decode queue, decodes a
 * request into a shared Thumbnail and passes it to the deliver function, until the queue is
 * closed.
 */
#include "browser/pictures/thumbnail_workers.h"

#include <algorithm>
#include <exception>

#include "browser/pictures/worker_priority.h"

namespace pelorin::browser {

ThumbnailWorkers::ThumbnailWorkers(DecodeQueue& queue, int thread_count, DeliverFunction deliver)
    : queue_(queue), deliver_(std::move(deliver)) {
  const int count = std::max(thread_count, 1);
  threads_.reserve(static_cast<std::size_t>(count));
  // Each thread captures this, and the deleted copy operations keep the object in place.
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

ThumbnailWorkers::~ThumbnailWorkers() {
  // Closing first makes WaitNext return empty so each Run loop ends; clearing the jthreads then
  // joins them.
  queue_.Close();
  threads_.clear();  // joins
}

DecodedThumbnail ThumbnailWorkers::Decode(const DecodeRequest& request) {
  DecodedThumbnail done{request.key, request.max_side, nullptr};
  Thumbnail thumbnail;
  try {
    if (request.archive) {
      thumbnail = MakeThumbnail(request.archive->Decode(request.key.index), request.max_side);
    }
  } catch (const std::exception& failure) {
    thumbnail = Thumbnail{};
    thumbnail.state = archive::SlotState::Damaged;
    thumbnail.damage = failure.what();
  }
  done.thumbnail = std::make_shared<const Thumbnail>(std::move(thumbnail));
  return done;
}

int ThumbnailWorkers::DefaultThreadCount() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // Examples: 4 cores give 3 threads, 16 give 8, and a reported 0 gives 2.
  return std::clamp(cores - 1, 2, 8);
}

void ThumbnailWorkers::Run() {
  LowerCurrentThreadPriority();
  while (std::optional<DecodeRequest> request = queue_.WaitNext()) {
    DecodedThumbnail done = Decode(*request);
    request.reset();  // the archive is let go before the result travels
    deliver_(std::move(done));
  }
}

}  // namespace pelorin::browser
