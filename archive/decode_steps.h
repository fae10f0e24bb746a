// The steps every reader's Decode and Locate share: what a slot without a picture decodes to,
// where raw rows are read from, how wide their rows are, and the RGBA picture made of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/pixel_decoding.h"
#include "archive/scratch_buffer.h"

namespace pelorin::archive {

// What the archive says of its pixels, for pixels stored one way.
PixelFormat ToPixelFormat(StoredPixels pixels);

// Placeholders: records of at most four pixels stand for an empty slot unless one of their
// pixels can be seen. 1 x 1 records are always placeholders.
bool IsTinyPicture(int width, int height);
bool IsPlaceholderSize(int width, int height);
bool HasVisiblePixel(const Picture& picture);

// The result of decoding a slot whose header says it holds no picture (empty, damaged, or
// outside the archive); nothing when it holds one.
std::optional<DecodeResult> ResultWithoutPicture(const SlotHeader& header);

// The `size` bytes at `offset`: straight from the source's memory map when it has one, else
// read into `buffer` (scratch buffer `slot`). Null when the file could not be read.
const std::uint8_t* ViewOrRead(const ByteSource& source, std::int64_t offset, std::size_t size,
                               int slot, std::optional<ScratchBuffer>& buffer);

// The stride of raw rows stored from `data` up to `end` (the next record or the end of the
// file at `file_size`). When the rows do not fit, `header` is marked damaged as truncated and
// nothing is returned.
std::optional<std::int64_t> RawRowStride(SlotHeader& header, int bits, std::int64_t data,
                                         std::int64_t end, std::int64_t file_size);

// The decoded picture of a slot, converted from its stored rows.
DecodeResult PictureFromRows(const SlotHeader& header, const std::uint8_t* rows,
                             std::int64_t stride, bool bottom_up, StoredPixels pixels,
                             const RgbaPalette& palette);

}  // namespace pelorin::archive
