// WIL picture files with their WIX index: old and new generations, 8, 16, 24 and 32 bits.
#include <algorithm>
#include <array>
#include <cstring>

#include "archive/archive_readers.h"
#include "archive/decode_steps.h"
#include "archive/little_endian.h"
#include "archive/offset_table.h"
#include "archive/path_text.h"
#include "archive/pixel_decoding.h"
#include "archive/record_walk.h"
#include "archive/scratch_buffer.h"

namespace pelorin::archive {
namespace {

constexpr std::int64_t kWilHeaderOld = 56;   // title, count, colour count, palette size
constexpr std::int64_t kWilHeaderNew = 60;   // and a version field
constexpr std::int64_t kWixHeaderOld = 48;   // title, count
constexpr std::int64_t kWixHeaderNew = 52;   // and a version field
constexpr std::int64_t kPaletteBytes = 1024;

struct Layout {
  Generation generation = Generation::New;
  std::int64_t file_header = kWilHeaderNew;  // where the palette block begins
  std::int64_t index_header = kWixHeaderNew;
  std::int64_t record_header = 12;
};

Layout LayoutOf(Generation generation) {
  if (generation == Generation::Old) return {Generation::Old, kWilHeaderOld, kWixHeaderOld, 8};
  return {};
}

bool HasTitle(const std::uint8_t* bytes, const char* prefix) {
  // Byte 0 is the title's length; a few writers leave it out.
  return std::memcmp(bytes + 1, prefix, 4) == 0 || std::memcmp(bytes, prefix, 4) == 0;
}

std::optional<StoredPixels> PixelsForColourCount(std::int64_t colours) {
  if (colours == 256) return StoredPixels::Indexed8;
  if (colours == 65536) return StoredPixels::Rgb565;
  if (colours == 16777216) return StoredPixels::Bgr24;
  if (colours > 16777216) return StoredPixels::Bgra32;
  return std::nullopt;
}

PixelFormat ToPixelFormat(StoredPixels pixels) {
  switch (pixels) {
    case StoredPixels::Indexed8: return PixelFormat::Indexed8;
    case StoredPixels::Rgb565: return PixelFormat::Rgb565;
    case StoredPixels::Bgr24: return PixelFormat::Bgr24;
    case StoredPixels::Bgra32: return PixelFormat::Bgra32;
  }
  return PixelFormat::Indexed8;
}

struct RecordSize {
  int width = 0;
  int height = 0;
};

std::optional<RecordSize> ReadRecordSize(const ByteSource& source, std::int64_t offset) {
  std::uint8_t bytes[4];
  if (!source.ReadAt(offset, bytes, sizeof bytes)) return std::nullopt;
  return RecordSize{ReadI16(bytes), ReadI16(bytes + 2)};
}

bool IsPlaceholder(int width, int height) { return width == 1 && height == 1; }

// How many of the first records (in file order) fit exactly before the next one under a
// layout: the evidence that tells the generations apart when headers and index disagree.
int CountFittingRecords(const ByteSource& source, const OffsetTable& table,
                        std::int64_t record_header, int bits) {
  constexpr std::size_t kSample = 32;
  int fitting = 0;
  const auto& sorted = table.Sorted();
  for (std::size_t i = 0; i < sorted.size() && i < kSample; ++i) {
    const auto size = ReadRecordSize(source, sorted[i]);
    if (!size || !IsSanePictureSize(size->width, size->height)) continue;
    const std::int64_t available = table.RecordEnd(sorted[i]) - sorted[i] - record_header;
    const bool last = i + 1 == sorted.size();
    const std::int64_t padded = PaddedStride(size->width, bits) * size->height;
    const std::int64_t unpadded = UnpaddedStride(size->width, bits) * size->height;
    if (padded == available || unpadded == available || (last && unpadded <= available)) {
      ++fitting;
    }
  }
  return fitting;
}

// Without an index: the records one after another from the first.
std::vector<std::uint32_t> WalkWilRecords(const ByteSource& source, std::int64_t first,
                                          std::int64_t record_header, int bits) {
  return WalkRecords(first, source.Size(), [&](std::int64_t at) {
    std::vector<std::int64_t> ends;
    const auto size = ReadRecordSize(source, at);
    if (!size || !IsSanePictureSize(size->width, size->height)) return ends;
    const std::int64_t data = at + record_header;
    ends.push_back(data + PaddedStride(size->width, bits) * size->height);
    const std::int64_t unpadded = data + UnpaddedStride(size->width, bits) * size->height;
    if (unpadded != ends.front()) ends.push_back(unpadded);
    return ends;
  });
}

class WilArchive final : public Archive {
 public:
  WilArchive(std::shared_ptr<const ByteSource> source, ArchiveInfo info, Layout layout,
             StoredPixels pixels, const Palette& palette, OffsetTable table,
             std::int64_t first_record)
      : source_(std::move(source)),
        info_(std::move(info)),
        layout_(layout),
        pixels_(pixels),
        palette_(ToRgbaPalette(palette)),
        table_(std::move(table)),
        first_record_(first_record) {}

  const ArchiveInfo& Info() const override { return info_; }

  SlotHeader Header(std::int64_t index) const override { return Locate(index).header; }

  DecodeResult Decode(std::int64_t index) const override {
    const Located located = Locate(index);
    if (auto result = ResultWithoutPicture(located.header)) return std::move(*result);
    const auto size = static_cast<std::size_t>(located.stride * located.header.height);
    std::optional<ScratchBuffer> read;
    const std::uint8_t* rows = ViewOrRead(*source_, located.data, size, 0, read);
    if (!rows) return DamagedResult("unreadable data (the file could not be read)");
    return PictureFromRows(located.header, rows, located.stride, true, pixels_, palette_);
  }

 private:
  struct Located {
    SlotHeader header;
    std::int64_t data = 0;
    std::int64_t stride = 0;
  };

  Located Locate(std::int64_t index) const {
    Located located;
    if (index < 0 || index >= info_.slot_count) return located;
    if (index >= static_cast<std::int64_t>(table_.Size())) {
      located.header = DamagedSlot("count mismatch: the index states " +
                                   std::to_string(info_.index_count) + " pictures but holds " +
                                   std::to_string(table_.Size()));
      return located;
    }
    const std::uint32_t offset = table_.At(static_cast<std::size_t>(index));
    const std::int64_t file_size = source_->Size();
    if (!CheckRecordOffset(offset, first_record_, layout_.record_header, file_size,
                           located.header)) {
      return located;
    }
    std::uint8_t bytes[8];
    if (!source_->ReadAt(offset, bytes, sizeof bytes)) {
      located.header = DamagedSlot(TruncatedReason(8, file_size - offset, true));
      return located;
    }
    SlotHeader& header = located.header;
    header.width = ReadI16(bytes);
    header.height = ReadI16(bytes + 2);
    header.x = ReadI16(bytes + 4);
    header.y = ReadI16(bytes + 6);
    if (IsPlaceholder(header.width, header.height)) {
      header = EmptySlot();
      return located;
    }
    if (!IsSanePictureSize(header.width, header.height)) {
      header = DamagedSlot(AbsurdSizeReason(header.width, header.height));
      return located;
    }
    located.data = offset + layout_.record_header;
    const auto stride = RawRowStride(header, BitsPerPixel(pixels_), located.data,
                                     table_.RecordEnd(offset), file_size);
    if (!stride) return located;
    located.stride = *stride;
    header.state = SlotState::Picture;
    return located;
  }

  std::shared_ptr<const ByteSource> source_;
  ArchiveInfo info_;
  Layout layout_;
  StoredPixels pixels_;
  RgbaPalette palette_;
  OffsetTable table_;
  std::int64_t first_record_;
};

}  // namespace

std::unique_ptr<Archive> OpenWil(const ArchiveSources& sources) {
  const ByteSource& source = *sources.pictures;
  const std::string name = PathText(sources.picture_path);
  std::uint8_t head[kWilHeaderNew] = {};
  if (source.Size() < kWilHeaderNew || !source.ReadAt(0, head, sizeof head) ||
      !HasTitle(head, "ILIB")) {
    throw ArchiveError(name +
                       ": not a WIL picture file (expected a title beginning \"ILIB\" and a "
                       "60-byte header)");
  }
  const std::int64_t colours = ReadI32(head + 48);
  const auto pixels = PixelsForColourCount(colours);
  if (!pixels) {
    throw ArchiveError(name + ": unsupported colour count " + std::to_string(colours) +
                       " (expected 256, 65536, 16777216 or more)");
  }
  const int bits = BitsPerPixel(*pixels);
  const std::int64_t palette_size = ReadI32(head + 52);
  const Generation by_header = ReadU32(head + 56) == 0 ? Generation::Old : Generation::New;

  ArchiveInfo info;
  info.format = Format::Wil;
  info.pixel_format = ToPixelFormat(*pixels);
  info.picture_file = sources.picture_path;
  info.picture_file_count = ReadI32(head + 44);

  // Where records may begin for a layout: after the header and the palette block.
  const auto first_record = [&](const Layout& layout) {
    return layout.file_header + std::clamp<std::int64_t>(palette_size, 0, kPaletteBytes);
  };

  std::optional<Generation> by_index;
  std::int64_t stated = 0;
  if (sources.index) {
    std::uint8_t index_head[kWixHeaderOld] = {};
    if (sources.index->Size() < kWixHeaderOld ||
        !sources.index->ReadAt(0, index_head, sizeof index_head) ||
        !HasTitle(index_head, "INDX")) {
      throw ArchiveError(PathText(sources.index_path) +
                         ": not a WIX index file (expected a title beginning \"INDX\" and a "
                         "count)");
    }
    stated = ReadI32(index_head + 44);
    const std::int64_t size = sources.index->Size();
    if (size - kWixHeaderOld == 4 * stated) by_index = Generation::Old;
    if (size - kWixHeaderNew == 4 * stated) by_index = Generation::New;
  }

  // The offsets each generation would give, and how well the records fit under each.
  const auto offsets_for = [&](const Layout& layout) {
    if (sources.index) return ReadIndexEntries(*sources.index, layout.index_header);
    return WalkWilRecords(source, first_record(layout), layout.record_header, bits);
  };
  const Layout old_layout = LayoutOf(Generation::Old), new_layout = LayoutOf(Generation::New);
  OffsetTable old_table(offsets_for(old_layout), first_record(old_layout), source.Size());
  OffsetTable new_table(offsets_for(new_layout), first_record(new_layout), source.Size());
  const int old_fit = CountFittingRecords(source, old_table, old_layout.record_header, bits);
  const int new_fit = CountFittingRecords(source, new_table, new_layout.record_header, bits);
  Generation generation = by_header;
  if (old_fit != new_fit) {
    generation = old_fit > new_fit ? Generation::Old : Generation::New;
  } else if (by_index) {
    generation = *by_index;
  }
  if (generation != by_header) {
    info.warnings.push_back(std::string("generation: the header says ") +
                            (by_header == Generation::Old ? "old" : "new") +
                            " but the records fit the " +
                            (generation == Generation::Old ? "old" : "new") + " layout");
  }
  const Layout layout = LayoutOf(generation);
  OffsetTable table = std::move(generation == Generation::Old ? old_table : new_table);
  info.generation = generation;

  Palette palette = StandardPalette();
  if (*pixels == StoredPixels::Indexed8) {
    std::array<std::uint8_t, kPaletteBytes> block{};
    if (palette_size >= kPaletteBytes &&
        source.ReadAt(layout.file_header, block.data(), block.size())) {
      for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
                     (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) | block[4 * i];
      }
    } else {
      info.warnings.push_back("no palette block: using the standard palette");
    }
  }

  const auto present = static_cast<std::int64_t>(table.Size());
  if (sources.index) {
    info.index_file = sources.index_path;
    info.index_count = stated;
    info.slot_count = SlotCountFor(stated, present, source.Size());
    AddCountWarnings(info, present);
  } else {
    info.index_count = 0;
    info.slot_count = present;
    info.warnings.push_back("index file missing: found " + std::to_string(present) +
                            " pictures by walking the records");
  }
  return std::make_unique<WilArchive>(sources.pictures, std::move(info), layout, *pixels,
                                      palette, std::move(table), first_record(layout));
}

}  // namespace pelorin::archive
