// Decoded thumbnails kept for the grid, within a fixed memory bound, least recently used first
// out. Used only on the model's thread.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "browser/pictures/thumbnail.h"

namespace pelorin::browser {

inline constexpr std::size_t kDefaultCacheBytes = 64u * 1024u * 1024u;

// One slot of one opening of an archive: a new opening gets a new generation, so pictures of an
// archive closed meanwhile never answer for the one now open.
struct ThumbnailKey {
  std::uint64_t generation = 0;
  std::int64_t index = 0;
  friend auto operator<=>(const ThumbnailKey&, const ThumbnailKey&) = default;
};

class ThumbnailCache {
 public:
  explicit ThumbnailCache(std::size_t byte_bound = kDefaultCacheBytes);

  // The thumbnail, now the most recently used; null when not kept.
  std::shared_ptr<const Thumbnail> Find(const ThumbnailKey& key);
  bool Contains(const ThumbnailKey& key) const;
  // Keeps the thumbnail (replacing one under the same key) and drops the least recently used
  // until the total fits the bound. A thumbnail larger than the whole bound is not kept.
  void Insert(const ThumbnailKey& key, std::shared_ptr<const Thumbnail> thumbnail);
  void Clear();

  std::size_t byte_bound() const { return byte_bound_; }
  std::size_t bytes_used() const { return bytes_used_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    ThumbnailKey key;
    std::shared_ptr<const Thumbnail> thumbnail;
    std::size_t bytes = 0;
  };
  using Order = std::list<Entry>;  // most recently used first

  void Erase(Order::iterator entry);

  std::size_t byte_bound_;
  std::size_t bytes_used_ = 0;
  Order order_;
  std::map<ThumbnailKey, Order::iterator> entries_;
};

}  // namespace pelorin::browser
