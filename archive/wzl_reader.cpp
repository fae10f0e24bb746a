// WZL picture files with their WZX index: zlib-compressed or raw rows, 8, 15, 16, 24 or 32 bits.
#include <algorithm>
#include <cstring>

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

// Offsets below 64 fall inside this header. LocateRecord treats them as empty slots, and the walk
// without an index starts here.
constexpr std::int64_t kWzlHeader = 64;  // title, count, reserved bytes
// Index entries begin right after these 48 bytes.
constexpr std::int64_t kWzxHeader = 48;  // title, count
// Bytes 0 and 1 hold the format and compressed fields, bytes 4 to 11 hold width, height, x and y,
// and bytes 12 to 15 hold the data length.
constexpr std::int64_t kRecordHeader = 16;

// A 44-byte title area holding a NUL-terminated ASCII string.
bool HasTextTitle(const std::uint8_t* bytes) {
  // An empty title, with a NUL in the first byte, passes. A title that fills all 44 bytes without
  // a NUL fails, as does any byte outside printable ASCII.
  for (int i = 0; i < 44; ++i) {
    if (bytes[i] == 0) return true;
    if (bytes[i] < 0x20 || bytes[i] > 0x7E) return false;
  }
  return false;
}

struct RecordHeader {
  int format = 0;
  int compressed = 0;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  // This is the number of stored data bytes that follow the header. 0 means raw rows or a blank,
  // and a negative value is damage.
  std::int32_t length = 0;
};

RecordHeader ParseRecordHeader(const std::uint8_t* p) {
  return {p[0],           p[1], ReadI16(p + 4), ReadI16(p + 6), ReadI16(p + 8), ReadI16(p + 10),
          ReadI32(p + 12)};
}

// The format byte: 3 = 8-bit, 4 = 15-bit (read as RGB565, as the writers store it), 5 = RGB565,
// 6 = 24-bit, 7 = 32-bit.
std::optional<StoredPixels> PixelsOfFormat(int format) {
  // Any other value gives nullopt. LocateRecord reports that as an unknown format, and the walk
  // offers no end for such a record.
  switch (format) {
    case 3:
      return StoredPixels::Indexed8;
    case 4:
    case 5:
      return StoredPixels::Rgb565;
    case 6:
      return StoredPixels::Bgr24;
    case 7:
      return StoredPixels::Bgra32;
    default:
      return std::nullopt;
  }
}

// A record that stores nothing: no data and no pixels (writers store all zeros for a blank).
bool IsBlankRecord(const RecordHeader& r) {
  // A record with a size but zero length is not blank: it holds raw rows.
  return r.length == 0 && (r.width <= 0 || r.height <= 0);
}

// Without an index: the records one after another from the first.
std::vector<std::uint32_t> WalkWzlRecords(const ByteSource& source) {
  // Each call returns the possible end offsets of the record at `at`, and an empty list offers no
  // next record.
  return WalkRecords(kWzlHeader, source.Size(), [&](std::int64_t at) {
    std::vector<std::int64_t> ends;
    std::uint8_t bytes[kRecordHeader];
    if (!source.ReadAt(at, bytes, sizeof bytes)) return ends;
    const RecordHeader r = ParseRecordHeader(bytes);
    // A blank record takes up only its 16-byte header.
    if (IsBlankRecord(r)) return std::vector<std::int64_t>{at + kRecordHeader};
    const auto pixels = PixelsOfFormat(r.format);
    if (!pixels || !IsSanePictureSize(r.width, r.height) || r.length < 0) return ends;
    const std::int64_t data = at + kRecordHeader;
    // Compressed data has a stated length, so it has only one possible end.
    if (r.length > 0) {
      ends.push_back(data + r.length);
    } else {  // raw rows, padded or not
      const int bits = BitsPerPixel(*pixels);
      // Raw rows give two candidate ends, one padded and one unpadded. The second is added only
      // when it differs, so no end is listed twice.
      ends.push_back(data + PaddedStride(r.width, bits) * r.height);
      const std::int64_t unpadded = data + UnpaddedStride(r.width, bits) * r.height;
      if (unpadded != ends.front()) ends.push_back(unpadded);
    }
    return ends;
  });
}

class WzlArchive final : public Archive {
 public:
  // Every picture is drawn with the standard palette, because the reader takes no palette from the
  // file.
  WzlArchive(std::shared_ptr<const ByteSource> source, ArchiveInfo info, OffsetTable table)
      : source_(std::move(source)),
        info_(std::move(info)),
        table_(std::move(table)),
        palette_(ToRgbaPalette(StandardPalette())) {}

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
    StoredPixels pixels = StoredPixels::Indexed8;
    std::int64_t data = 0;
    // Only one of these two fields is used: compressed_size for zlib data, raw_stride for raw
    // rows.
    std::int64_t compressed_size = 0;  // 0 for raw rows
    std::int64_t raw_stride = 0;
  };

  DecodeResult DecodeLocated(const Located& located) const {
    const int width = located.header.width, height = located.header.height;
    const int bits = BitsPerPixel(located.pixels);
    const std::int64_t padded = PaddedStride(width, bits) * height;
    const std::int64_t unpadded = UnpaddedStride(width, bits) * height;

    // Raw records keep the stride chosen in LocateRecord. Compressed records replace it below,
    // once the inflated size is known.
    std::int64_t stride = located.raw_stride;
    const std::int64_t rows_size = located.compressed_size > 0 ? padded : stride * height;
    const std::uint8_t* rows = nullptr;
    std::optional<ScratchBuffer> inflated_rows, read;
    if (located.compressed_size > 0) {
      const auto packed_size = static_cast<std::size_t>(located.compressed_size);
      // Compressed data is small: one read costs less than mapping the file.
      read.emplace(1, packed_size);
      if (!source_->ReadAt(located.data, read->data(), packed_size)) {
        return DamagedResult(FailureOf(FailureKind::Unreadable));
      }
      const std::uint8_t* packed = read->data();
      // The output buffer holds one padded picture, so inflating can never write more than that.
      inflated_rows.emplace(0, static_cast<std::size_t>(padded));
      rows = inflated_rows->data();
      const InflateResult inflated = InflateBounded(packed, packed_size, inflated_rows->data(),
                                                    static_cast<std::size_t>(padded));
      const auto produced = static_cast<std::int64_t>(inflated.produced);
      if (inflated.outcome == InflateOutcome::Corrupt) {
        return DamagedResult(FailureOf(FailureKind::CorruptZlib));
      }
      // Running out early is accepted when at least the unpadded size came out. The exact-size
      // check below then decides.
      if (inflated.outcome == InflateOutcome::EndsEarly && produced < unpadded) {
        return DamagedResult(FailureOf(FailureKind::ZlibEndsEarly, {produced, unpadded}));
      }
      // The output must match one of the two sizes exactly. When padded and unpadded are equal,
      // the padded branch is taken. Any size in between, or a larger one, is reported as the wrong
      // size.
      if (produced == padded) {
        stride = PaddedStride(width, bits);
      } else if (produced == unpadded) {
        stride = UnpaddedStride(width, bits);
      } else {
        return DamagedResult(FailureOf(FailureKind::ZlibWrongSize, {produced, padded}));
      }
    } else {
      // Raw rows are read as stride * height bytes from the data start.
      rows = ViewOrRead(*source_, located.data, static_cast<std::size_t>(rows_size), 0, read);
      if (!rows) return DamagedResult(FailureOf(FailureKind::Unreadable));
    }
    return PictureFromRows(located.header, rows, stride, true, located.pixels, palette_);
  }

  // A slot's record, with records of a few invisible pixels taken as empty placeholders.
  Located Locate(std::int64_t index) const {
    Located located = LocateRecord(index);
    const SlotHeader& header = located.header;
    // Only pictures with a header that is already valid and tiny are decoded here. Every other
    // header passes through unchanged.
    if (header.state == SlotState::Picture && IsTinyPicture(header.width, header.height)) {
      const DecodeResult tiny = DecodeLocated(located);
      if (tiny.state == SlotState::Picture && !HasVisiblePixel(tiny.picture)) {
        located.header = EmptySlot();
      }
    }
    return located;
  }

  Located LocateRecord(std::int64_t index) const {
    Located located;
    // Slots past slot_count return a default Located whose header was never filled in.
    if (index < 0 || index >= info_.slot_count) return located;
    // Slots counted by the index but missing from the table are damaged. The failure carries the
    // stated count and the count present.
    if (index >= static_cast<std::int64_t>(table_.Size())) {
      located.header =
          DamagedSlot(FailureOf(FailureKind::MissingFromIndex,
                                {info_.index_count, static_cast<std::int64_t>(table_.Size())}));
      return located;
    }
    const std::uint32_t offset = table_.At(static_cast<std::size_t>(index));
    const std::int64_t file_size = source_->Size();
    SlotHeader& header = located.header;
    // An offset inside the file's header stands for an empty slot, like 0 and 0xFFFFFFFF.
    if (offset < kWzlHeader) return located;
    // When the offset fails this check, the header it filled in is returned as it stands.
    if (!CheckRecordOffset(offset, kWzlHeader, kRecordHeader, file_size, header)) {
      return located;
    }
    std::uint8_t bytes[kRecordHeader];
    if (!source_->ReadAt(offset, bytes, sizeof bytes)) {
      header = DamagedSlot(TruncatedReason(kRecordHeader, file_size - offset, true));
      return located;
    }
    const RecordHeader r = ParseRecordHeader(bytes);
    // A blank record returns its Located before width and height are copied in.
    if (IsBlankRecord(r)) return located;
    header.width = r.width;
    header.height = r.height;
    header.x = r.x;
    header.y = r.y;
    const auto pixels = PixelsOfFormat(r.format);
    // An unknown format is reported before the size checks.
    if (!pixels) {
      header = DamagedSlot(FailureOf(FailureKind::UnknownPixelFormat, {r.format}));
      return located;
    }
    if (IsPlaceholderSize(r.width, r.height)) {
      header = EmptySlot();
      return located;
    }
    if (!IsSanePictureSize(r.width, r.height)) {
      header = DamagedSlot(AbsurdSizeReason(r.width, r.height));
      return located;
    }
    located.pixels = *pixels;
    located.data = offset + kRecordHeader;
    // A negative length is damage, even though the data offset has already been set.
    if (r.length < 0) {
      header = DamagedSlot(FailureOf(FailureKind::AbsurdDataLength, {r.length}));
      return located;
    }
    if (r.length > 0) {
      // The stated length must fit within the file, or the record is truncated.
      if (located.data + r.length > file_size) {
        header = DamagedSlot(TruncatedReason(r.length, file_size - located.data, true));
        return located;
      }
      // zlib never needs much more input than output, even storing blocks uncompressed; the
      // bytes read are bounded by what the picture can use.
      const int bits = BitsPerPixel(*pixels);
      const std::int64_t padded = PaddedStride(r.width, bits) * r.height;
      // For example, a padded picture of 10000 bytes caps the read at 10000 + 1250 + 1024 = 12274
      // bytes, however large the stated length.
      located.compressed_size = std::min<std::int64_t>(r.length, padded + padded / 8 + 1024);
    } else {
      // No data length: raw rows follow when they fit before the next record; otherwise the
      // record is a blank.
      const auto stride = ChooseStride(r.width, r.height, BitsPerPixel(*pixels),
                                       table_.RecordEnd(offset) - located.data);
      if (!stride) {
        header = EmptySlot();
        return located;
      }
      located.raw_stride = *stride;
    }
    header.state = SlotState::Picture;
    return located;
  }

  std::shared_ptr<const ByteSource> source_;
  ArchiveInfo info_;
  OffsetTable table_;
  RgbaPalette palette_;
};

// The pixel format of the first few pictures: one format, or Mixed.
PixelFormat SamplePixelFormat(const ByteSource& source, const OffsetTable& table) {
  // Formats are sampled from the first 16 records in file order. Unreadable bytes and unknown
  // formats are skipped, and with none seen the result is 8-bit.
  std::optional<StoredPixels> seen;
  const auto& sorted = table.Sorted();
  for (std::size_t i = 0; i < sorted.size() && i < 16; ++i) {
    std::uint8_t format = 0;
    if (!source.ReadAt(sorted[i], &format, 1)) continue;
    const auto pixels = PixelsOfFormat(format);
    if (!pixels) continue;
    if (seen && *seen != *pixels) return PixelFormat::Mixed;
    seen = pixels;
  }
  return ToPixelFormat(seen.value_or(StoredPixels::Indexed8));
}

}  // namespace

std::unique_ptr<Archive> OpenWzl(const ArchiveSources& sources) {
  const ByteSource& source = *sources.pictures;
  // Only the title area and the count are read, although the file must hold the full 64-byte
  // header.
  std::uint8_t head[48] = {};
  if (source.Size() < kWzlHeader || !source.ReadAt(0, head, sizeof head)) {
    throw ArchiveError(NotA(FailureKind::TooShortForHeader, FileRole::WzlPictures,
                            PathText(sources.picture_path), {source.Size(), kWzlHeader}));
  }
  // A text title is the only check that the file is WZL at all.
  if (!HasTextTitle(head)) {
    throw ArchiveError(
        NotA(FailureKind::NoTitle, FileRole::WzlPictures, PathText(sources.picture_path)));
  }
  ArchiveInfo info;
  info.format = Format::Wzl;
  info.generation = Generation::NotApplicable;
  info.picture_file = sources.picture_path;
  // The count stored in the picture file's header after the 44-byte title.
  info.picture_file_count = ReadI32(head + 44);

  std::vector<std::uint32_t> offsets;
  std::int64_t stated = 0;
  if (sources.index) {
    std::uint8_t index_head[kWzxHeader] = {};
    if (sources.index->Size() < kWzxHeader ||
        !sources.index->ReadAt(0, index_head, sizeof index_head)) {
      throw ArchiveError(NotA(FailureKind::TooShortForHeader, FileRole::WzxIndex,
                              PathText(sources.index_path), {sources.index->Size(), kWzxHeader}));
    }
    if (!HasTextTitle(index_head)) {
      throw ArchiveError(
          NotA(FailureKind::NoTitle, FileRole::WzxIndex, PathText(sources.index_path)));
    }
    stated = ReadI32(index_head + 44);
    // The entries are read from after the 48-byte index header.
    offsets = ReadIndexEntries(*sources.index, kWzxHeader);
  } else {
    // Without an index, the offsets come from walking the records from the end of the header.
    offsets = WalkWzlRecords(source);
  }
  // The count is taken before the offsets are moved into the table.
  const auto present = static_cast<std::int64_t>(offsets.size());
  // The table is built with the header size and the file size. Its RecordEnd bounds the raw rows
  // that LocateRecord tries to fit.
  OffsetTable table(std::move(offsets), kWzlHeader, source.Size());
  info.pixel_format = SamplePixelFormat(source, table);
  if (sources.index) {
    info.index_file = sources.index_path;
    info.index_count = stated;
    // The slot count is worked out from the stated count, the entries present and the file size.
    info.slot_count = SlotCountFor(stated, present, source.Size());
    AddCountWarnings(info, present);
  } else {
    // Without an index, the slots are just the records walked, and index_count keeps its default.
    info.slot_count = present;
    AddWarning(info, FailureOf(FailureKind::IndexMissing, {present}));
  }
  return std::make_unique<WzlArchive>(sources.pictures, std::move(info), std::move(table));
}

}  // namespace pelorin::archive
