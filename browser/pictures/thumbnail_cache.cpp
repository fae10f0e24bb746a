/*
 * Keeps thumbnails in a most-recently-used-first list, and a map points into its nodes by key.
 * Each entry is charged its Bytes plus a fixed overhead against the bound.
 */
#include "browser/pictures/thumbnail_cache.h"

namespace pelorin::browser {
namespace {

// What the cache's own bookkeeping costs per thumbnail: a list node and a map node.
constexpr std::size_t kEntryOverhead = 128;

}  // namespace

ThumbnailCache::ThumbnailCache(std::size_t byte_bound) : byte_bound_(byte_bound) {}

std::shared_ptr<const Thumbnail> ThumbnailCache::Find(const ThumbnailKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  // Splicing moves the node to the front without invalidating the iterator stored in the map.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->thumbnail;
}

bool ThumbnailCache::Contains(const ThumbnailKey& key) const { return entries_.contains(key); }

void ThumbnailCache::Insert(const ThumbnailKey& key, std::shared_ptr<const Thumbnail> thumbnail) {
  // The old entry goes first, so inserting null or an oversized thumbnail still drops it.
  if (const auto found = entries_.find(key); found != entries_.end()) Erase(found->second);
  if (!thumbnail) return;
  const std::size_t bytes = thumbnail->Bytes() + kEntryOverhead;
  // Rejecting anything larger than the bound also ensures the eviction loop ends: once the list is
  // empty, bytes_used_ is 0 and bytes fits.
  if (bytes > byte_bound_) return;
  while (bytes_used_ + bytes > byte_bound_) Erase(std::prev(order_.end()));
  order_.push_front(Entry{key, std::move(thumbnail), bytes});
  entries_.emplace(key, order_.begin());
  bytes_used_ += bytes;
}

void ThumbnailCache::Clear() {
  order_.clear();
  entries_.clear();
  bytes_used_ = 0;
}

void ThumbnailCache::Erase(Order::iterator entry) {
  bytes_used_ -= entry->bytes;
  entries_.erase(entry->key);
  order_.erase(entry);
}

}  // namespace pelorin::browser
