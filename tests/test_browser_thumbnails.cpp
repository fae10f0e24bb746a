/*
 * Checks the thumbnail pipeline piece by piece. The cache is bounded by bytes, evicts the least
 * recently used entry and refuses anything larger than its bound. The decode queue refuses
 * duplicate waiting requests, lets an urgent one jump ahead, drops stale ones and wakes blocked
 * workers when closed. Worker threads decode queued requests through an archive and hand each
 * thumbnail to a callback. MakeThumbnail's scaling and damage rules are checked on small hand-made
 * pictures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "browser/pictures/decode_queue.h"
#include "browser/pictures/thumbnail.h"
#include "browser/pictures/thumbnail_cache.h"
#include "browser/pictures/thumbnail_workers.h"

namespace pelorin::browser {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Builds a finished thumbnail of side x side pixels, four 0xFF bytes each, so a larger side means
// a larger pixel buffer for the byte accounting.
std::shared_ptr<const Thumbnail> Square(int side) {
  auto thumbnail = std::make_shared<Thumbnail>();
  thumbnail->state = archive::SlotState::Picture;
  thumbnail->width = thumbnail->height = side;
  thumbnail->rgba.assign(static_cast<std::size_t>(side) * side * 4, 0xFF);
  return thumbnail;
}

ThumbnailKey Key(std::int64_t index, std::uint64_t generation = 1) { return {generation, index}; }

TEST(ThumbnailCache, NeverHoldsMoreThanItsBoundAndDropsTheLeastRecentlyUsed) {
  const std::size_t one = Square(32)->Bytes();
  // Room for three thumbnails and a little, not four.
  ThumbnailCache cache(4 * one);
  for (int i = 0; i < 3; ++i) cache.Insert(Key(i), Square(32));
  ASSERT_EQ(cache.size(), 3u);
  ASSERT_NE(cache.Find(Key(0)), nullptr);  // 0 is now the most recently used; 1 the least
  // The bound leaves no room for a fourth entry beside three, so one must go. The test expects key
  // 1, the one no lookup has touched since it was inserted.
  cache.Insert(Key(3), Square(32));
  EXPECT_TRUE(cache.Contains(Key(0)));
  EXPECT_FALSE(cache.Contains(Key(1)));
  EXPECT_TRUE(cache.Contains(Key(2)));
  EXPECT_TRUE(cache.Contains(Key(3)));
  EXPECT_LE(cache.bytes_used(), cache.byte_bound());

  // Sides cycle from 16 to 55, so entries of many sizes come and go. Checking after every insert
  // catches an overshoot that a later eviction would hide.
  for (int i = 4; i < 200; ++i) {
    cache.Insert(Key(i), Square(16 + i % 40));
    ASSERT_LE(cache.bytes_used(), cache.byte_bound()) << "after inserting " << i;
  }
  cache.Clear();
  EXPECT_EQ(cache.bytes_used(), 0u);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(ThumbnailCache, ReplacingAKeyCountsItOnceAndTooLargeIsNotKept) {
  ThumbnailCache cache(Square(64)->Bytes() + 1024);
  cache.Insert(Key(7), Square(8));
  cache.Insert(Key(7), Square(8));
  EXPECT_EQ(cache.size(), 1u);
  const std::size_t used = cache.bytes_used();
  // A smaller replacement must lower bytes_used, so the old entry's bytes have to be taken off
  // when a key is replaced.
  cache.Insert(Key(7), Square(4));
  EXPECT_LT(cache.bytes_used(), used);

  cache.Insert(Key(8), Square(200));  // larger than the whole bound
  EXPECT_FALSE(cache.Contains(Key(8)));
  EXPECT_TRUE(cache.Contains(Key(7)));
}

TEST(ThumbnailCache, GenerationsKeepArchivesApart) {
  ThumbnailCache cache;
  cache.Insert(Key(5, 1), Square(8));
  EXPECT_TRUE(cache.Contains(Key(5, 1)));
  EXPECT_FALSE(cache.Contains(Key(5, 2)));
  EXPECT_EQ(cache.Find(Key(5, 2)), nullptr);
}

// TryNext does not block, so this ends as soon as the queue is empty and lists indices in the
// order a worker would take them.
std::vector<std::int64_t> Drain(DecodeQueue& queue) {
  std::vector<std::int64_t> order;
  while (auto request = queue.TryNext()) order.push_back(request->key.index);
  return order;
}

TEST(DecodeQueue, DropsRequestsForCellsThatScrolledAway) {
  DecodeQueue queue;
  for (int i = 0; i < 30; ++i) queue.Push({Key(i), nullptr, kThumbnailSide});
  queue.PushFront({Key(3), nullptr, 0});    // the selection at full size
  queue.Push({Key(40, 0), nullptr, kThumbnailSide});  // an archive closed meanwhile

  // The view scrolled: cells 20..39 are on screen now.
  const auto dropped = queue.Retain(1, {20, 40}, {3, 4});
  // Retain keeps generation-1 thumbnail requests in [20, 40) and full-size ones in [3, 4).
  // Thumbnail requests 0..19, the one for 3 included, go (20), plus the generation-0 one: 21. Left
  // are full-size 3 and thumbnail 20..29, 11 in all.
  EXPECT_EQ(dropped.size(), 21u);  // 0..19 and the old archive's request
  EXPECT_EQ(queue.waiting(), 11u);
  EXPECT_THAT(Drain(queue), ElementsAre(3, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29));
}

TEST(DecodeQueue, ReportsWhatItDroppedAndWaitsNoTwiceForTheSameRequest) {
  DecodeQueue queue;
  EXPECT_TRUE(queue.Push({Key(1), nullptr, kThumbnailSide}));
  EXPECT_FALSE(queue.Push({Key(1), nullptr, kThumbnailSide}));
  EXPECT_TRUE(queue.Push({Key(1), nullptr, 0}));  // the same slot at full size is another job
  EXPECT_TRUE(queue.Push({Key(2), nullptr, 0}));
  // Waiting are (1, thumbnail), (1, full) and (2, full). The full-size range [1, 2) keeps only (1,
  // full), and the other two come back as key and side pairs.
  const auto dropped = queue.Retain(1, {}, {1, 2});
  EXPECT_THAT(dropped, UnorderedElementsAre(std::pair(Key(1), kThumbnailSide),
                                            std::pair(Key(2), 0)));
  EXPECT_THAT(Drain(queue), ElementsAre(1));
}

TEST(DecodeQueue, CloseWakesWaitingWorkersAndRefusesMore) {
  DecodeQueue queue;
  // Starting engaged shows that WaitNext really returned an empty optional, not that the lambda
  // never assigned.
  std::optional<DecodeRequest> taken = DecodeRequest{};
  // The worker blocks on the empty queue; unless Close wakes it, join never returns.
  std::thread worker([&] { taken = queue.WaitNext(); });
  queue.Close();
  worker.join();
  EXPECT_FALSE(taken.has_value());
  EXPECT_FALSE(queue.Push({Key(1), nullptr, kThumbnailSide}));
}

// An archive whose slots are solid squares of a size given by the index; slot 3 is damaged.
class SquaresArchive : public archive::Archive {
 public:
  const archive::ArchiveInfo& Info() const override { return info_; }
  archive::SlotHeader Header(std::int64_t) const override { return {}; }
  // Every index but the damaged 3 is a square of side 10 * (index + 1). Index 6, at 70, is the
  // first above the worker test's limit of 64.
  archive::DecodeResult Decode(std::int64_t index) const override {
    archive::DecodeResult result;
    if (index == 3) {
      result.state = archive::SlotState::Damaged;
      result.damage = "bad";
      return result;
    }
    const int side = 10 * static_cast<int>(index + 1);
    result.state = archive::SlotState::Picture;
    result.picture = {side, side, 0, 0,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 200)};
    return result;
  }

 private:
  archive::ArchiveInfo info_;
};

TEST(ThumbnailWorkers, DecodeEachRequestAndHandBackAFinishedThumbnail) {
  auto squares = std::make_shared<const SquaresArchive>();
  DecodeQueue queue;
  std::mutex mutex;
  std::condition_variable done;
  std::vector<DecodedThumbnail> delivered;
  {
    ThumbnailWorkers workers(queue, 2, [&](DecodedThumbnail d) {
      std::lock_guard lock(mutex);
      delivered.push_back(std::move(d));
      done.notify_one();
    });
    for (int i = 0; i < 12; ++i) queue.Push({Key(i), squares, 64});
    // wait_for releases the lock while waiting, so the callback on the worker threads can take it
    // and deliver. The 20-second limit turns a lost result into a failure, not a hang.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return delivered.size() == 12; }));
  }
  for (const DecodedThumbnail& d : delivered) {
    ASSERT_NE(d.thumbnail, nullptr);
    const int side = 10 * static_cast<int>(d.key.index + 1);
    if (d.key.index == 3) {
      EXPECT_EQ(d.thumbnail->state, archive::SlotState::Damaged);
      EXPECT_EQ(d.thumbnail->damage, "bad");
      continue;
    }
    EXPECT_EQ(d.thumbnail->full_width, side);
    EXPECT_EQ(d.thumbnail->width, std::min(side, 64)) << d.key.index;
    EXPECT_EQ(d.thumbnail->rgba.size(), static_cast<std::size_t>(d.thumbnail->width) *
                                            d.thumbnail->height * 4);
  }
}

archive::DecodeResult PictureOf(int width, int height, std::vector<std::uint8_t> rgba) {
  archive::DecodeResult result;
  result.state = archive::SlotState::Picture;
  result.picture = {width, height, -3, 7, std::move(rgba)};
  return result;
}

TEST(Thumbnail, ScalesDownKeepingAspectAndTransparentPixelsDoNotDarkenColour) {
  // 4x2: left half red opaque over a transparent pixel, right half fully transparent.
  std::vector<std::uint8_t> rgba = {
      255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0,
  };
  // Limit 2 halves 4 x 2 to 2 x 1, each target pixel averaging a 2 x 2 block. Alpha 3 * 255 / 4 =
  // 191.25 becomes 191, and weighting colour by alpha keeps red at 255.
  const Thumbnail small = MakeThumbnail(PictureOf(4, 2, rgba), 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  EXPECT_EQ(small.full_width, 4);
  EXPECT_EQ(small.x, -3);
  EXPECT_EQ(small.y, 7);
  // Left target pixel: three of four sources opaque red -> pure red, alpha 3/4.
  EXPECT_THAT(std::vector<int>(small.rgba.begin(), small.rgba.begin() + 4),
              ElementsAre(255, 0, 0, 191));
  EXPECT_THAT(std::vector<int>(small.rgba.begin() + 4, small.rgba.end()), ElementsAre(0, 0, 0, 0));

  const Thumbnail kept = MakeThumbnail(PictureOf(4, 2, rgba), 96);
  EXPECT_EQ(kept.width, 4);
  EXPECT_EQ(kept.rgba, rgba);
  EXPECT_EQ(MakeThumbnail(PictureOf(4, 2, rgba), 0).width, 4);

  // Trace: the long side goes to 96 and the short one to 30 * 96 / 300 = 9.6, which comes out as
  // 9.
  const Thumbnail tall = MakeThumbnail(PictureOf(30, 300, std::vector<std::uint8_t>(36000, 9)), 96);
  EXPECT_EQ(tall.width, 9);
  EXPECT_EQ(tall.height, 96);
}

TEST(Thumbnail, APictureWithTheWrongPixelCountIsDamagedNotRead) {
  // 4 x 4 needs 64 bytes but has 10, so the thumbnail is marked damaged and gets no pixels.
  const Thumbnail bad = MakeThumbnail(PictureOf(4, 4, std::vector<std::uint8_t>(10)), 96);
  EXPECT_EQ(bad.state, archive::SlotState::Damaged);
  EXPECT_TRUE(bad.rgba.empty());
}

}  // namespace
}  // namespace pelorin::browser
