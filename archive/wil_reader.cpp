// WIL picture files with their WIX index: old and new generations, 8, 16, 24 and 32 bits, and
// the new design of deflated records. Files are recognised by their structure (counts, where
// the index points and whether the records found there fit), never by their title's text.
#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "archive/archive_readers.h"
#include "archive/bounded_inflate.h"
#include "archive/decode_steps.h"
#include "archive/little_endian.h"
#include "archive/offset_table.h"
#include "archive/path_text.h"
#include "archive/pixel_decoding.h"
#include "archive/record_walk.h"
#include "archive/scratch_buffer.h"

namespace pelorin::archive {
namespace {

constexpr std::int64_t kWilHeaderOld = 56;  // title, count, colour count, palette size
constexpr std::int64_t kWilHeaderNew = 60;  // and a version field
constexpr std::int64_t kWixHeaderOld = 48;  // title, count
constexpr std::int64_t kWixHeaderNew = 52;  // and a version field
constexpr std::int64_t kPaletteBytes = 1024;
constexpr std::uint32_t kNewDesignVersion = 0x20;
// New design: W, H, X, Y, 4 unknown bytes and the size of what follows; then a flag byte
// (8 = raw deflate) and 5 unknown bytes before the data.
constexpr std::int64_t kDesignRecordHeader = 16;
constexpr std::int64_t kDesignDataHeader = 6;
constexpr std::uint8_t kDesignDeflated = 8;

struct Layout {
  Generation generation = Generation::New;
  std::int64_t file_header = kWilHeaderNew;  // where the palette block begins
  std::int64_t index_header = kWixHeaderNew;
  std::int64_t record_header = 12;
};

Layout LayoutOf(Generation generation) {
  if (generation == Generation::Old) return {Generation::Old, kWilHeaderOld, kWixHeaderOld, 8};
  if (generation == Generation::NewDesign) {
    return {Generation::NewDesign, kWilHeaderNew, kWixHeaderNew, kDesignRecordHeader};
  }
  return {};
}

// The colour count is unsigned; every value but the three named ones means 32-bit B, G, R, A.
StoredPixels PixelsForColourCount(std::uint32_t colours) {
  if (colours == 256) return StoredPixels::Indexed8;
  if (colours == 65536) return StoredPixels::Rgb565;
  if (colours == 16777216) return StoredPixels::Bgr24;
  return StoredPixels::Bgra32;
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

// The bytes that follow a new-design record's 16-byte header.
std::optional<std::uint32_t> ReadDesignSize(const ByteSource& source, std::int64_t offset) {
  std::uint8_t bytes[4];
  if (!source.ReadAt(offset + 12, bytes, sizeof bytes)) return std::nullopt;
  return ReadU32(bytes);
}

// How many of the first records (in file order) fit exactly before the next one under a
// layout: the evidence that tells the layouts apart, and tells a WIL file from other bytes.
int CountFittingRecords(const ByteSource& source, const OffsetTable& table, const Layout& layout,
                        int bits) {
  constexpr std::size_t kSample = 32;
  int fitting = 0;
  const auto& sorted = table.Sorted();
  for (std::size_t i = 0; i < sorted.size() && i < kSample; ++i) {
    const auto size = ReadRecordSize(source, sorted[i]);
    if (!size || !IsSanePictureSize(size->width, size->height)) continue;
    const bool last = i + 1 == sorted.size();
    const std::int64_t end = table.RecordEnd(sorted[i]);
    if (layout.generation == Generation::NewDesign) {
      const auto follows = ReadDesignSize(source, sorted[i]);
      if (!follows) continue;
      const std::int64_t record_end = sorted[i] + kDesignRecordHeader + *follows;
      if (record_end == end || (last && record_end <= end)) ++fitting;
      continue;
    }
    const std::int64_t available = end - sorted[i] - layout.record_header;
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
                                          const Layout& layout, int bits) {
  return WalkRecords(first, source.Size(), [&](std::int64_t at) {
    std::vector<std::int64_t> ends;
    const auto size = ReadRecordSize(source, at);
    if (!size || !IsSanePictureSize(size->width, size->height)) return ends;
    const std::int64_t data = at + layout.record_header;
    if (layout.generation == Generation::NewDesign) {
      if (const auto follows = ReadDesignSize(source, at)) ends.push_back(data + *follows);
      return ends;
    }
    ends.push_back(data + PaddedStride(size->width, bits) * size->height);
    const std::int64_t unpadded = data + UnpaddedStride(size->width, bits) * size->height;
    if (unpadded != ends.front()) ends.push_back(unpadded);
    return ends;
  });
}

class WilArchive final : public Archive {
 public:
  WilArchive(std::shared_ptr<const ByteSource> source, ArchiveInfo info, Layout layout,
             StoredPixels pixels, const Palette& palette, OffsetTable table)
      : source_(std::move(source)),
        info_(std::move(info)),
        layout_(layout),
        pixels_(pixels),
        palette_(ToRgbaPalette(palette)),
        table_(std::move(table)) {
    if (layout_.generation == Generation::NewDesign) info_.pixel_format = SampleDesignPixels();
  }

  const ArchiveInfo& Info() const override { return info_; }

  SlotHeader Header(std::int64_t index) const override { return Locate(index).header; }

  DecodeResult Decode(std::int64_t index) const override {
    const Located located = Locate(index);
    if (auto result = ResultWithoutPicture(located.header)) return std::move(*result);
    return DecodeLocated(located);
  }

 private:
  struct Located {
    SlotHeader header;
    std::int64_t data = 0;
    std::int64_t stride = 0;     // old and new generations
    std::int64_t data_size = 0;  // new design: the bytes of data after the flag bytes
    bool deflated = false;       // new design
  };

  // A slot's record, with records of a few invisible pixels taken as empty placeholders.
  Located Locate(std::int64_t index) const {
    Located located;
    if (index < 0 || index >= info_.slot_count) return located;
    if (index >= static_cast<std::int64_t>(table_.Size())) {
      located.header =
          DamagedSlot(FailureOf(FailureKind::MissingFromIndex,
                                {info_.index_count, static_cast<std::int64_t>(table_.Size())}));
      return located;
    }
    located = LocateAt(table_.At(static_cast<std::size_t>(index)));
    const SlotHeader& header = located.header;
    if (header.state == SlotState::Picture && IsTinyPicture(header.width, header.height)) {
      const DecodeResult tiny = DecodeLocated(located);
      if (tiny.state == SlotState::Picture && !HasVisiblePixel(tiny.picture)) {
        located.header = EmptySlot();
      }
    }
    return located;
  }

  Located LocateAt(std::uint32_t offset) const {
    Located located;
    const std::int64_t file_size = source_->Size();
    if (!CheckRecordOffset(offset, layout_.file_header, layout_.record_header, file_size,
                           located.header)) {
      return located;
    }
    std::uint8_t bytes[kDesignRecordHeader];
    const auto header_size = static_cast<std::size_t>(layout_.record_header);
    if (!source_->ReadAt(offset, bytes, header_size)) {
      located.header =
          DamagedSlot(TruncatedReason(layout_.record_header, file_size - offset, true));
      return located;
    }
    SlotHeader& header = located.header;
    header.width = ReadI16(bytes);
    header.height = ReadI16(bytes + 2);
    header.x = ReadI16(bytes + 4);
    header.y = ReadI16(bytes + 6);
    located.data = offset + layout_.record_header;
    if (layout_.generation == Generation::NewDesign) {
      const std::uint32_t follows = ReadU32(bytes + 12);
      if (follows < kDesignDataHeader) {  // nothing stored: a blank
        header = EmptySlot();
        return located;
      }
      if (IsPlaceholderSize(header.width, header.height)) {
        header = EmptySlot();
        return located;
      }
      if (!IsSanePictureSize(header.width, header.height)) {
        header = DamagedSlot(AbsurdSizeReason(header.width, header.height));
        return located;
      }
      if (located.data + follows > file_size) {
        header = DamagedSlot(TruncatedReason(follows, file_size - located.data, true));
        return located;
      }
      std::uint8_t flag = 0;
      if (!source_->ReadAt(located.data, &flag, 1)) {
        header = DamagedSlot(FailureOf(FailureKind::Unreadable));
        return located;
      }
      located.deflated = flag == kDesignDeflated;
      located.data += kDesignDataHeader;
      // Deflated data never needs much more input than output; reads stay bounded by what a
      // picture of 4 bytes a pixel can use.
      const std::int64_t most = static_cast<std::int64_t>(header.width) * header.height * 4;
      located.data_size = std::min<std::int64_t>(follows - kDesignDataHeader,
                                                 located.deflated ? most + most / 8 + 1024 : most);
      header.state = SlotState::Picture;
      return located;
    }
    if (IsPlaceholderSize(header.width, header.height)) {
      header = EmptySlot();
      return located;
    }
    if (!IsSanePictureSize(header.width, header.height)) {
      header = DamagedSlot(AbsurdSizeReason(header.width, header.height));
      return located;
    }
    const auto stride = RawRowStride(header, BitsPerPixel(pixels_), located.data,
                                     table_.RecordEnd(offset), file_size);
    if (!stride) return located;
    located.stride = *stride;
    header.state = SlotState::Picture;
    return located;
  }

  DecodeResult DecodeLocated(const Located& located, StoredPixels* stored = nullptr) const {
    if (layout_.generation == Generation::NewDesign) return DecodeDesign(located, stored);
    const auto size = static_cast<std::size_t>(located.stride * located.header.height);
    std::optional<ScratchBuffer> read;
    const std::uint8_t* rows = ViewOrRead(*source_, located.data, size, 0, read);
    if (!rows) return DamagedResult(FailureOf(FailureKind::Unreadable));
    if (stored) *stored = pixels_;
    return PictureFromRows(located.header, rows, located.stride, true, pixels_, palette_);
  }

  // New design: RGB565 rows, or 4 bytes a pixel when the data holds that many; bottom row
  // first; deflated or stored as they are.
  DecodeResult DecodeDesign(const Located& located, StoredPixels* stored) const {
    const int width = located.header.width, height = located.header.height;
    const std::int64_t padded16 = PaddedStride(width, 16) * height;
    const std::int64_t unpadded16 = UnpaddedStride(width, 16) * height;
    const std::int64_t full32 = UnpaddedStride(width, 32) * height;
    const auto data_size = static_cast<std::size_t>(located.data_size);
    std::optional<ScratchBuffer> read, inflated;
    const std::uint8_t* rows = nullptr;
    std::int64_t length = 0;
    if (located.deflated) {
      read.emplace(1, data_size);
      if (!source_->ReadAt(located.data, read->data(), data_size)) {
        return DamagedResult(FailureOf(FailureKind::Unreadable));
      }
      inflated.emplace(0, static_cast<std::size_t>(full32));
      const InflateResult result =
          InflateBounded(read->data(), data_size, inflated->data(),
                         static_cast<std::size_t>(full32), DeflateWrapper::Raw);
      if (result.outcome == InflateOutcome::Corrupt)
        return DamagedResult(FailureOf(FailureKind::CorruptDeflate));
      if (result.outcome == InflateOutcome::EndsEarly) {
        return DamagedResult(
            FailureOf(FailureKind::DeflateEndsEarly, {static_cast<std::int64_t>(result.produced)}));
      }
      rows = inflated->data();
      length = static_cast<std::int64_t>(result.produced);
    } else {
      rows = ViewOrRead(*source_, located.data, data_size, 0, read);
      if (!rows) return DamagedResult(FailureOf(FailureKind::Unreadable));
      length = located.data_size;
    }
    StoredPixels pixels = StoredPixels::Rgb565;
    std::int64_t stride = 0;
    if (length == padded16) {
      stride = PaddedStride(width, 16);
    } else if (length == unpadded16) {
      stride = UnpaddedStride(width, 16);
    } else if (length == full32) {
      pixels = StoredPixels::Bgra32;
      stride = UnpaddedStride(width, 32);
    } else if (!located.deflated && length > padded16) {
      stride = PaddedStride(width, 16);  // stored rows with bytes to spare
    } else {
      return DamagedResult(FailureOf(
          located.deflated ? FailureKind::DeflatedWrongSize : FailureKind::StoredWrongSize,
          {length, unpadded16, full32}));
    }
    if (stored) *stored = pixels;
    return PictureFromRows(located.header, rows, stride, true, pixels, palette_);
  }

  // The pixel format of the first few pictures of a new-design file: one, or Mixed.
  PixelFormat SampleDesignPixels() const {
    std::optional<StoredPixels> seen;
    const auto& sorted = table_.Sorted();
    for (std::size_t i = 0; i < sorted.size() && i < 8; ++i) {
      const Located located = LocateAt(sorted[i]);
      if (located.header.state != SlotState::Picture) continue;
      StoredPixels pixels = StoredPixels::Rgb565;
      if (DecodeLocated(located, &pixels).state != SlotState::Picture) continue;
      if (seen && *seen != pixels) return PixelFormat::Mixed;
      seen = pixels;
    }
    return ToPixelFormat(seen.value_or(StoredPixels::Rgb565));
  }

  std::shared_ptr<const ByteSource> source_;
  ArchiveInfo info_;
  Layout layout_;
  StoredPixels pixels_;
  RgbaPalette palette_;
  OffsetTable table_;
};

// The layout the file's own version field suggests: 0 (palette entry 0, black) in old files,
// 0x20 in the new design, another value in new files.
Generation GenerationByHeader(std::uint32_t version) {
  if (version == 0) return Generation::Old;
  if (version == kNewDesignVersion) return Generation::NewDesign;
  return Generation::New;
}

}  // namespace

std::unique_ptr<Archive> OpenWil(const ArchiveSources& sources) {
  const ByteSource& source = *sources.pictures;
  const std::string name = PathText(sources.picture_path);
  std::uint8_t head[kWilHeaderNew] = {};
  if (source.Size() < kWilHeaderNew || !source.ReadAt(0, head, sizeof head)) {
    throw ArchiveError(NotA(FailureKind::TooShortForHeader, FileRole::WilPictures, name,
                            {source.Size(), kWilHeaderNew}));
  }
  const std::uint32_t colours = ReadU32(head + 48);
  const StoredPixels pixels = PixelsForColourCount(colours);
  const int bits = BitsPerPixel(pixels);
  const Generation by_header = GenerationByHeader(ReadU32(head + 56));

  ArchiveInfo info;
  info.format = Format::Wil;
  info.pixel_format = ToPixelFormat(pixels);
  info.picture_file = sources.picture_path;
  info.picture_file_count = ReadI32(head + 44);

  std::optional<Generation> by_index;
  std::int64_t stated = 0;
  const std::string index_name = sources.index ? PathText(sources.index_path) : std::string();
  if (sources.index) {
    std::uint8_t index_head[kWixHeaderOld] = {};
    const std::int64_t size = sources.index->Size();
    if (size < kWixHeaderOld || !sources.index->ReadAt(0, index_head, sizeof index_head)) {
      throw ArchiveError(NotA(FailureKind::TooShortForHeader, FileRole::WixIndex, index_name,
                              {size, kWixHeaderOld}));
    }
    stated = ReadI32(index_head + 44);
    if (size - kWixHeaderOld == 4 * stated) by_index = Generation::Old;
    if (size - kWixHeaderNew == 4 * stated) by_index = Generation::New;
  }

  // The offsets each layout would give, and how well the records fit under each. Records may
  // begin right after the header; the palette block normally fills the next 1024 bytes.
  const auto offsets_for = [&](const Layout& layout) {
    if (sources.index) return ReadIndexEntries(*sources.index, layout.index_header);
    return WalkWilRecords(source, layout.file_header + kPaletteBytes, layout, bits);
  };
  struct Candidate {
    Layout layout;
    OffsetTable table;
    int fitting = 0;
  };
  std::vector<Candidate> candidates;
  for (Generation generation : {Generation::Old, Generation::New, Generation::NewDesign}) {
    const Layout layout = LayoutOf(generation);
    OffsetTable table(offsets_for(layout), layout.file_header, source.Size());
    const int fitting = CountFittingRecords(source, table, layout, bits);
    candidates.push_back({layout, std::move(table), fitting});
  }
  // The layout whose records fit best; among equals the one whose first record lies right
  // after the palette block, then the index length's word, then the header's.
  const auto rank = [&](const Candidate& c) {
    const Generation g = c.layout.generation;
    const auto& sorted = c.table.Sorted();
    const bool first_after_palette =
        !sorted.empty() && sorted.front() == c.layout.file_header + kPaletteBytes;
    const bool indexed = by_index && (*by_index == Generation::Old) == (g == Generation::Old);
    return std::make_tuple(c.fitting, first_after_palette, indexed, g == by_header);
  };
  const auto best =
      std::max_element(candidates.begin(), candidates.end(),
                       [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  const bool has_records = std::any_of(candidates.begin(), candidates.end(),
                                       [](const auto& c) { return !c.table.Sorted().empty(); });
  // Without an index, bytes after the palette block that hold no record are no WIL file.
  const bool bytes_without_records =
      !sources.index && source.Size() > best->layout.file_header + kPaletteBytes;
  if (best->fitting == 0 && (has_records || bytes_without_records)) {
    if (sources.index) {
      Failure failure =
          NotA(FailureKind::NoRecordWhereIndexPoints, FileRole::WilPictures, name, {bits, colours});
      failure.other_file = PathText(sources.index_path.filename());
      throw ArchiveError(std::move(failure));
    }
    throw ArchiveError(
        NotA(FailureKind::NoRecordAfterPalette, FileRole::WilPictures, name, {bits, colours}));
  }
  if (sources.index && !has_records) {
    // Every entry is empty or points outside the picture file: an index of another file.
    const auto entries = ReadIndexEntries(*sources.index, kWixHeaderOld);
    const bool any_set = std::any_of(entries.begin(), entries.end(),
                                     [](std::uint32_t o) { return !IsEmptyOffset(o); });
    if (any_set) {
      Failure failure = NotA(FailureKind::IndexPointsOutside, FileRole::WixIndex, index_name,
                             {static_cast<std::int64_t>(entries.size())});
      failure.other_file = PathText(sources.picture_path.filename());
      throw ArchiveError(std::move(failure));
    }
  }
  const Generation generation = best->layout.generation;
  if (generation != by_header) {
    AddWarning(info,
               FailureOf(FailureKind::GenerationMismatch, {static_cast<std::int64_t>(by_header),
                                                           static_cast<std::int64_t>(generation)}));
  }
  const Layout layout = best->layout;
  OffsetTable table = std::move(best->table);
  info.generation = generation;

  Palette palette = StandardPalette();
  if (generation != Generation::NewDesign && pixels == StoredPixels::Indexed8) {
    // The palette block is there when the first record lies after it.
    std::array<std::uint8_t, kPaletteBytes> block{};
    const bool room =
        table.Sorted().empty() || table.Sorted().front() >= layout.file_header + kPaletteBytes;
    if (room && source.ReadAt(layout.file_header, block.data(), block.size())) {
      for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
                     (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) | block[4 * i];
      }
    } else {
      AddWarning(info, FailureOf(FailureKind::NoPalette));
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
    AddWarning(info, FailureOf(FailureKind::IndexMissing, {present}));
  }
  return std::make_unique<WilArchive>(sources.pictures, std::move(info), layout, pixels, palette,
                                      std::move(table));
}

}  // namespace pelorin::archive
