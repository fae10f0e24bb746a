/*
 * Carries out the decode steps the readers share. It maps a stored pixel layout to the format an
 * archive reports and spots placeholder records by their size and alpha. It stops early for slots
 * that hold no picture. It gets a record's bytes from a memory map or from a read into a scratch
 * buffer, and picks a row stride that fits before the next record. It then expands the rows into
 * an RGBA picture. RawRowStride is the one step that changes its input: when it fails, the header
 * it was given is rewritten as a damaged slot.
 */
#include "archive/decode_steps.h"

#include "archive/offset_table.h"

namespace pelorin::archive {

PixelFormat ToPixelFormat(StoredPixels pixels) {
  switch (pixels) {
    case StoredPixels::Indexed8:
      return PixelFormat::Indexed8;
    case StoredPixels::Rgb565:
      return PixelFormat::Rgb565;
    case StoredPixels::Bgr24:
      return PixelFormat::Bgr24;
    case StoredPixels::Bgra32:
      return PixelFormat::Bgra32;
  }
  // Reached only for a value outside the enumerators; such a value decodes as 8-bit indexed.
  return PixelFormat::Indexed8;
}

// Zero or negative sides never count, so 2 x 2 is tiny and 1 x 5 is not.
bool IsTinyPicture(int width, int height) { return width > 0 && height > 0 && width * height <= 4; }

bool IsPlaceholderSize(int width, int height) { return width == 1 && height == 1; }

bool HasVisiblePixel(const Picture& picture) {
  // Alpha is every fourth byte, starting at index 3 of the RGBA buffer; an empty buffer has no
  // visible pixel.
  for (std::size_t at = 3; at < picture.rgba.size(); at += 4) {
    if (picture.rgba[at] != 0) return true;
  }
  return false;
}

std::optional<DecodeResult> ResultWithoutPicture(const SlotHeader& header) {
  // A slot with a picture gives nothing, so the caller goes on to decode pixels; any other slot
  // copies only its state and damage, with a default picture.
  if (header.state == SlotState::Picture) return std::nullopt;
  DecodeResult result;
  result.state = header.state;
  result.damage = header.damage;
  return result;
}

const std::uint8_t* ViewOrRead(const ByteSource& source, std::int64_t offset, std::size_t size,
                               int slot, std::optional<ScratchBuffer>& buffer) {
  // The scratch buffer is created only when the source cannot view the range; a pointer into
  // `buffer` stays valid only while the caller keeps `buffer`.
  if (const std::uint8_t* mapped = source.View(offset, size)) return mapped;
  buffer.emplace(slot, size);
  // A failed read gives null but leaves the emplaced buffer in place.
  return source.ReadAt(offset, buffer->data(), size) ? buffer->data() : nullptr;
}

std::optional<std::int64_t> RawRowStride(SlotHeader& header, int bits, std::int64_t data,
                                         std::int64_t end, std::int64_t file_size) {
  // end - data is the room from the pixel data to the next record or the file end; the stride must
  // fit in it.
  const auto stride = ChooseStride(header.width, header.height, bits, end - data);
  if (!stride) {
    // The reason carries the unpadded bytes needed, the room there is, and whether that room ends
    // at the file end, which sets TruncatedAtEnd rather than TruncatedBeforeNext.
    header = DamagedSlot(TruncatedReason(UnpaddedStride(header.width, bits) * header.height,
                                         end - data, end == file_size));
  }
  return stride;
}

DecodeResult PictureFromRows(const SlotHeader& header, const std::uint8_t* rows,
                             std::int64_t stride, bool bottom_up, StoredPixels pixels,
                             const RgbaPalette& palette) {
  DecodeResult result;
  result.state = SlotState::Picture;
  result.picture = Picture{header.width, header.height, header.x, header.y, {}};
  // Four bytes a pixel; width is widened to size_t before the multiply so the product is not taken
  // in int.
  result.picture.rgba.resize(static_cast<std::size_t>(header.width) * header.height * 4);
  RowsToRgba(rows, header.width, header.height, stride, bottom_up, pixels, palette,
             result.picture.rgba.data());
  return result;
}

}  // namespace pelorin::archive
