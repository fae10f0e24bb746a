// .wis files: one file, a table of entries at its end, 8-bit pictures plain or run-length and
// raw RGB565 pictures.
#include <algorithm>
#include <cstring>

#include "archive/archive_readers.h"
#include "archive/decode_steps.h"
#include "archive/little_endian.h"
#include "archive/offset_table.h"
#include "archive/path_text.h"
#include "archive/pixel_decoding.h"

namespace pelorin::archive {
namespace {

// Every byte below this offset is header. ReadEntries stops at any entry that points below it, and
// OpenWis turns down a file shorter than this.
constexpr std::int64_t kWisHeader = 512;
// Each table entry takes 12 bytes. Only the first 8 are read: the record's offset and its size, as
// signed 32-bit values.
constexpr std::int64_t kEntrySize = 12;
// Byte 0 of a record is the picture flag, and bytes 4 to 11 hold width, height, x and y as 16-bit
// values. The pixel data starts right after these 12 bytes.
constexpr std::int64_t kRecordHeader = 12;

// The picture flag (byte 0 of a record).
enum class WisPixels { Raw8, RunLength8, Raw565 };

// Any flag other than 1 or 2, 0 included, is read as plain 8-bit rows.
WisPixels PixelsOfFlag(std::uint8_t flag) {
  if (flag == 1) return WisPixels::RunLength8;
  if (flag == 2) return WisPixels::Raw565;
  return WisPixels::Raw8;
}

// ReadEntries checks both fields before storing them: the offset is at least the header size and
// the size at least 1.
struct Entry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// Walks the table back from the end of the file while the entries look like entries: an
// offset past the header, a size of at least one byte, and a record that ends before the
// table. The entry of the first picture, right after the header, is the table's first: the
// walk stops there. Returns the entries in file order.
std::vector<Entry> ReadEntries(const ByteSource& source) {
  std::vector<Entry> entries;
  // The table is read in chunks of at most 4096 entries (49152 bytes), so a long table is never
  // loaded in one read.
  constexpr std::int64_t kChunkEntries = 4096;
  std::vector<std::uint8_t> chunk;
  // This is the lowest byte of the table accepted so far. It moves down to each entry that is
  // taken, so the next chunk ends right below it.
  std::int64_t table_start = source.Size();
  bool more = true;
  // The walk goes on only while one more whole entry fits above the header. For example, a
  // 524-byte file allows exactly one entry, since 524 - 12 = 512.
  while (more && table_start - kEntrySize >= kWisHeader) {
    // The number of entries between the header and the table found so far, capped at one chunk. A
    // 2000-byte file gives (2000 - 512) / 12 = 124.
    const std::int64_t n = std::min(kChunkEntries, (table_start - kWisHeader) / kEntrySize);
    const std::int64_t chunk_start = table_start - n * kEntrySize;
    chunk.resize(static_cast<std::size_t>(n * kEntrySize));
    // A failed read ends the walk, and the entries taken so far are kept.
    if (!source.ReadAt(chunk_start, chunk.data(), chunk.size())) break;
    // The entries are scanned from last to first, because the table is found growing back from the
    // end of the file.
    for (std::int64_t i = n - 1; i >= 0; --i) {
      const std::uint8_t* p = chunk.data() + i * kEntrySize;
      const std::int64_t offset = ReadI32(p), size = ReadI32(p + 4);
      const std::int64_t entry_at = chunk_start + i * kEntrySize;
      // A record must end at or before its own entry. For example, an entry at byte 1988 with
      // offset 1900 and size 100 ends at 2000 and is turned down, which ends the table.
      if (offset < kWisHeader || size < 1 || offset + size > entry_at) {
        more = false;
        break;
      }
      entries.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)});
      table_start = entry_at;
      // Once the record right after the header turns up, the walk ends, even if the bytes below
      // would also pass as entries.
      if (offset == kWisHeader) {
        more = false;
        break;
      }
    }
  }
  // The entries were collected from the end, so reversing them puts them in file order.
  std::reverse(entries.begin(), entries.end());
  entries.shrink_to_fit();
  return entries;
}

class WisArchive final : public Archive {
 public:
  // Every picture is drawn with the standard palette, because the reader takes no palette from the
  // file.
  WisArchive(std::shared_ptr<const ByteSource> source, ArchiveInfo info, std::vector<Entry> entries)
      : source_(std::move(source)),
        info_(std::move(info)),
        entries_(std::move(entries)),
        palette_(ToRgbaPalette(StandardPalette())) {}

  const ArchiveInfo& Info() const override { return info_; }

  SlotHeader Header(std::int64_t index) const override { return Locate(index).header; }

  // Locate may already decode a tiny picture to test it for visible pixels. Such a picture is then
  // decoded again here.
  DecodeResult Decode(std::int64_t index) const override {
    const Located located = Locate(index);
    if (auto result = ResultWithoutPicture(located.header)) return std::move(*result);
    return DecodeLocated(located);
  }

 private:
  struct Located {
    SlotHeader header;
    WisPixels pixels = WisPixels::Raw8;
    std::int64_t data = 0;
    std::int64_t data_size = 0;
  };

  // Raw and run-length 8-bit rows are width bytes apart, and RGB565 rows are 2 * width bytes
  // apart, with no padding between rows.
  DecodeResult DecodeLocated(const Located& located) const {
    const int width = located.header.width, height = located.header.height;
    const std::size_t pixel_count = static_cast<std::size_t>(width) * height;
    // Near the end of the file this can return fewer bytes than data_size, so each branch below
    // checks the length it needs.
    const std::vector<std::uint8_t> data = source_->ReadUpTo(located.data, located.data_size);
    if (located.pixels == WisPixels::Raw565) {
      // RGB565 needs 2 bytes a pixel. A 10 by 10 picture needs 200 bytes, and fewer is reported as
      // truncated.
      if (data.size() < 2 * pixel_count) {
        return DamagedResult(TruncatedReason(static_cast<std::int64_t>(2 * pixel_count),
                                             static_cast<std::int64_t>(data.size()), false));
      }
      return PictureFromRows(located.header, data.data(), 2 * static_cast<std::int64_t>(width),
                             false, StoredPixels::Rgb565, palette_);
    }
    std::vector<std::uint8_t> rows;
    if (located.pixels == WisPixels::RunLength8) {
      // Expansion stops after pixel_count bytes. It gives nothing when the data runs out first,
      // and that is reported as an early end.
      auto expanded = RunLengthDecode(data.data(), data.size(), pixel_count);
      if (!expanded) return DamagedResult(FailureOf(FailureKind::RunLengthEndsEarly));
      rows = std::move(*expanded);
    } else {
      // Raw 8-bit data needs one byte a pixel. Any bytes beyond that are ignored, since only width
      // * height are used.
      if (data.size() < pixel_count) {
        return DamagedResult(TruncatedReason(static_cast<std::int64_t>(pixel_count),
                                             static_cast<std::int64_t>(data.size()), false));
      }
      rows = data;
    }
    return PictureFromRows(located.header, rows.data(), width, false, StoredPixels::Indexed8,
                           palette_);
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
    // An index outside the entries returns a default Located whose header was never filled in.
    if (index < 0 || index >= static_cast<std::int64_t>(entries_.size())) return located;
    const Entry entry = entries_[static_cast<std::size_t>(index)];
    SlotHeader& header = located.header;
    std::uint8_t bytes[kRecordHeader];
    // An entry too small for a record header is reported the same way as a header that cannot be
    // read.
    if (entry.size < kRecordHeader || !source_->ReadAt(entry.offset, bytes, sizeof bytes)) {
      header = DamagedSlot(TruncatedReason(kRecordHeader, entry.size, false));
      return located;
    }
    header.width = ReadI16(bytes + 4);
    header.height = ReadI16(bytes + 6);
    header.x = ReadI16(bytes + 8);
    header.y = ReadI16(bytes + 10);
    if (IsPlaceholderSize(header.width, header.height)) {
      header = EmptySlot();
      return located;
    }
    if (!IsSanePictureSize(header.width, header.height)) {
      header = DamagedSlot(AbsurdSizeReason(header.width, header.height));
      return located;
    }
    located.pixels = PixelsOfFlag(bytes[0]);
    located.data = entry.offset + kRecordHeader;
    // The product is taken in 64 bits, so a large width times height cannot overflow int.
    const std::int64_t pixels = static_cast<std::int64_t>(header.width) * header.height;
    // Run-length data never needs much more than two bytes a pixel; reads stay bounded.
    located.data_size = std::min<std::int64_t>(entry.size - kRecordHeader, 2 * pixels + 1024);
    const std::int64_t needed = located.pixels == WisPixels::Raw565 ? 2 * pixels : pixels;
    // Run-length data has no fixed length, so it is checked only while decoding. A raw 100 by 50
    // RGB565 picture needs 10000 bytes, and an entry holding only 8000 after the header is
    // damaged.
    if (located.pixels != WisPixels::RunLength8 && located.data_size < needed) {
      header = DamagedSlot(TruncatedReason(needed, located.data_size, false));
      return located;
    }
    header.state = SlotState::Picture;
    return located;
  }

  std::shared_ptr<const ByteSource> source_;
  ArchiveInfo info_;
  std::vector<Entry> entries_;
  RgbaPalette palette_;
};

// 8-bit, RGB565, or Mixed, from the first few pictures' flags.
PixelFormat SamplePixelFormat(const ByteSource& source, const std::vector<Entry>& entries) {
  // The first readable flag sets this value. A later flag that disagrees gives Mixed, flags that
  // cannot be read are skipped, and with none read the result is 8-bit.
  std::optional<bool> sixteen;
  for (std::size_t i = 0; i < entries.size() && i < 16; ++i) {
    std::uint8_t flag = 0;
    if (!source.ReadAt(entries[i].offset, &flag, 1)) continue;
    const bool is_sixteen = PixelsOfFlag(flag) == WisPixels::Raw565;
    if (sixteen && *sixteen != is_sixteen) return PixelFormat::Mixed;
    sixteen = is_sixteen;
  }
  return sixteen.value_or(false) ? PixelFormat::Rgb565 : PixelFormat::Indexed8;
}

}  // namespace

std::unique_ptr<Archive> OpenWis(const ArchiveSources& sources) {
  const ByteSource& source = *sources.pictures;
  std::uint8_t magic[4] = {};
  // The whole 512-byte header must be present, although only its first 4 bytes are checked.
  if (source.Size() < kWisHeader || !source.ReadAt(0, magic, 4)) {
    throw ArchiveError(NotA(FailureKind::TooShortForHeader, FileRole::Wis,
                            PathText(sources.picture_path), {source.Size(), kWisHeader}));
  }
  if (std::memcmp(magic, "WISA", 4) != 0) {
    throw ArchiveError(
        NotA(FailureKind::NoWisSignature, FileRole::Wis, PathText(sources.picture_path)));
  }
  // The table may come back empty, which gives an archive with no slots rather than an error.
  std::vector<Entry> entries = ReadEntries(source);
  ArchiveInfo info;
  info.format = Format::Wis;
  info.generation = Generation::NotApplicable;
  info.pixel_format = SamplePixelFormat(source, entries);
  // The table read forwards starts where the last picture ends: both ways give one table.
  if (!entries.empty()) {
    // The table read back from the end takes 12 bytes an entry. For example, 10 entries in a
    // 10120-byte file begin at byte 10000.
    const std::int64_t table_start = source.Size() - kEntrySize * std::ssize(entries);
    // The last picture should end exactly where the table begins. A record at 9000 of size 1000
    // fits that example, and any other end only adds a warning.
    if (static_cast<std::int64_t>(entries.back().offset) + entries.back().size != table_start) {
      AddWarning(info, FailureOf(FailureKind::WisTableMismatch,
                                 {entries.back().offset + std::int64_t{entries.back().size},
                                  table_start}));
    }
  }
  info.picture_file = sources.picture_path;
  // The table itself is the count, so the index, file and slot counts all equal the number of
  // entries found.
  info.index_count = static_cast<std::int64_t>(entries.size());
  info.picture_file_count = info.index_count;
  info.slot_count = info.index_count;
  return std::make_unique<WisArchive>(sources.pictures, std::move(info), std::move(entries));
}

}  // namespace pelorin::archive
