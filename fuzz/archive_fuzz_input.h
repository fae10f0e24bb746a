// How the archive fuzzers read their input, and what every decoded slot must satisfy.
//
// Input of the paired formats: a 2-byte little-endian index length, the index bytes, then the
// picture file's bytes. A .wis file has no index: the input is the whole file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_readers.h"
#include "archive/byte_source.h"

namespace pelorin::archive::fuzzing {

inline ArchiveSources SplitInput(const std::uint8_t* data, std::size_t size, bool with_index) {
  ArchiveSources sources;
  sources.picture_path = "fuzz.pictures";
  if (!with_index) {
    sources.pictures = MemorySource(std::vector<std::uint8_t>(data, data + size));
    return sources;
  }
  const std::size_t stated = size >= 2 ? static_cast<std::size_t>(data[0] | (data[1] << 8)) : 0;
  const std::size_t rest = size >= 2 ? size - 2 : 0;
  // An index length of 0xFFFF stands for a missing index file.
  const bool missing_index = stated == 0xFFFF;
  const std::size_t index_size = missing_index ? 0 : std::min(stated, rest);
  const std::uint8_t* index = data + (size >= 2 ? 2 : size);
  if (!missing_index) {
    sources.index = MemorySource(std::vector<std::uint8_t>(index, index + index_size));
    sources.index_path = "fuzz.index";
  }
  sources.pictures = MemorySource(std::vector<std::uint8_t>(index + index_size, index + rest));
  return sources;
}

// Decodes the first slots and traps on any broken promise of the interface.
inline void CheckEverySlot(const Archive& archive) {
  const std::int64_t count = std::min<std::int64_t>(archive.SlotCount(), 2048);
  for (std::int64_t i = -1; i <= count; ++i) {
    const SlotHeader header = archive.Header(i);
    const DecodeResult result = archive.Decode(i);
    if (header.state != SlotState::Picture && result.state != header.state) __builtin_trap();
    if (result.state == SlotState::Damaged && result.damage.empty()) __builtin_trap();
    if (result.state != SlotState::Picture) continue;
    const Picture& p = result.picture;
    if (p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096) __builtin_trap();
    if (p.width != header.width || p.height != header.height) __builtin_trap();
    if (p.rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) __builtin_trap();
    bool visible = false;
    for (std::size_t at = 0; at < p.rgba.size(); at += 4) {
      const std::uint8_t alpha = p.rgba[at + 3];
      if (alpha == 0 && (p.rgba[at] | p.rgba[at + 1] | p.rgba[at + 2]) != 0) __builtin_trap();
      visible = visible || alpha != 0;
    }
    // Placeholders are empty slots: no 1 x 1 picture, no picture of 4 pixels or fewer that
    // shows nothing.
    if (p.width == 1 && p.height == 1) __builtin_trap();
    if (p.width * p.height <= 4 && !visible) __builtin_trap();
  }
}

}  // namespace pelorin::archive::fuzzing
