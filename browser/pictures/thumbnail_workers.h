// Worker threads that decode. Each takes one request from the queue, decodes and scales it, and
// hands the finished thumbnail to `deliver` on its own thread; the window layer passes it on to
// the model's thread. The workers touch neither the cache nor the model.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "browser/pictures/decode_queue.h"
#include "browser/pictures/thumbnail.h"

namespace pelorin::browser {

struct DecodedThumbnail {
  ThumbnailKey key;
  int max_side = kThumbnailSide;
  std::shared_ptr<const Thumbnail> thumbnail;
};

using DeliverFunction = std::function<void(DecodedThumbnail)>;

class ThumbnailWorkers {
 public:
  // Starts `thread_count` threads (at least one) on `queue`, which must outlive them.
  ThumbnailWorkers(DecodeQueue& queue, int thread_count, DeliverFunction deliver);
  // Closes the queue and waits for the threads to finish the request in hand.
  ~ThumbnailWorkers();
  ThumbnailWorkers(const ThumbnailWorkers&) = delete;
  ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

  // Decodes one request on the calling thread: what every worker does with a request.
  static DecodedThumbnail Decode(const DecodeRequest& request);

  // Threads to use on this machine: the cores less one for the window, between two and eight
  // (two on a two-core machine: the window thread is idle while thumbnails decode).
  static int DefaultThreadCount();

 private:
  void Run();

  DecodeQueue& queue_;
  DeliverFunction deliver_;
  std::vector<std::jthread> threads_;
};

}  // namespace pelorin::browser
