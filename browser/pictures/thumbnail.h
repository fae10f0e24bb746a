// A picture made small enough for a grid cell, or the state of a slot that has no picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace pelorin::browser {

// The longest side of a grid thumbnail, in pixels.
inline constexpr int kThumbnailSide = 96;

struct Thumbnail {
  archive::SlotState state = archive::SlotState::Empty;
  int width = 0;  // of `rgba`; the picture's own size is in `full_width` and `full_height`
  int height = 0;
  int full_width = 0;
  int full_height = 0;
  int x = 0;  // the picture's drawing offsets
  int y = 0;
  std::vector<std::uint8_t> rgba;   // width * height * 4, top row first, as archive::Picture
  std::string damage;               // why the slot is damaged
  archive::Failure damage_facts{};  // the same as a kind and its facts, for the window's text

  // What keeping this thumbnail costs in memory, for the cache's bound.
  std::size_t Bytes() const;
};

// The decoded slot scaled down (area average, aspect kept) so that its longer side is at most
// `max_side`; a picture already small enough is kept as it is. `max_side` 0 keeps full size.
Thumbnail MakeThumbnail(archive::DecodeResult decoded, int max_side);

}  // namespace pelorin::browser
