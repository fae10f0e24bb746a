/*
 * Reads an index's little-endian offset entries in chunks and builds a per-slot offset table. The
 * table's sorted, distinct, in-range offsets bound the size of each record. The rest are helpers
 * that classify a slot as empty, damaged or readable, build Failure values, and size the slot
 * count from mismatched counts. CheckRecordOffset decides whether a slot's record header can be
 * read; RecordEnd gives how far its bytes may run.
 */
#include "archive/offset_table.h"

#include <algorithm>

#include "archive/little_endian.h"

namespace pelorin::archive {

std::vector<std::uint32_t> ReadIndexEntries(const ByteSource& index, std::int64_t first_entry) {
  std::vector<std::uint32_t> entries;
  // Trailing bytes fewer than 4 are ignored, and a first_entry past the end gives no entries. For
  // example, size 30 with first_entry 8 gives 22 / 4 = 5 entries.
  const std::int64_t count = std::max<std::int64_t>(0, (index.Size() - first_entry) / 4);
  entries.reserve(static_cast<std::size_t>(count));
  constexpr std::int64_t kChunkEntries = 16384;
  std::vector<std::uint8_t> chunk;
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min(kChunkEntries, count - done);
    chunk.resize(static_cast<std::size_t>(n * 4));
    // A failed read stops the loop, so the result is the prefix of entries read so far rather than
    // an error.
    if (!index.ReadAt(first_entry + done * 4, chunk.data(), chunk.size())) break;
    for (std::int64_t i = 0; i < n; ++i) entries.push_back(ReadU32(chunk.data() + 4 * i));
    done += n;
  }
  return entries;
}

OffsetTable::OffsetTable(std::vector<std::uint32_t> offsets, std::int64_t first_record,
                         std::int64_t file_size)
    : offsets_(std::move(offsets)), file_size_(file_size) {
  for (std::uint32_t offset : offsets_) {
    // Empty, header-overlapping and out-of-file offsets stay in offsets_ for their slots but never
    // act as bounds, so they cannot cut another record short.
    if (!IsEmptyOffset(offset) && offset >= first_record && offset < file_size) {
      sorted_.push_back(offset);
    }
  }
  std::sort(sorted_.begin(), sorted_.end());
  // Slots that share one picture collapse to a single bound, so RecordEnd finds the next different
  // offset.
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
  sorted_.shrink_to_fit();
  offsets_.shrink_to_fit();
}

std::int64_t OffsetTable::RecordEnd(std::uint32_t offset) const {
  const auto next = std::upper_bound(sorted_.begin(), sorted_.end(), offset);
  // upper_bound finds the first offset strictly above `offset`. With sorted offsets 100 and 250,
  // RecordEnd(100) is 250 and RecordEnd(250) is file_size_.
  return next == sorted_.end() ? file_size_ : std::min<std::int64_t>(*next, file_size_);
}

SlotHeader EmptySlot() { return SlotHeader{}; }

SlotHeader DamagedSlot(Failure reason) {
  SlotHeader header;
  header.state = SlotState::Damaged;
  header.damage = EnglishText(reason);
  header.damage_facts = std::move(reason);
  return header;
}

DecodeResult DamagedResult(Failure reason) {
  DecodeResult result;
  result.state = SlotState::Damaged;
  result.damage = EnglishText(reason);
  result.damage_facts = std::move(reason);
  return result;
}

Failure FailureOf(FailureKind kind, std::vector<std::int64_t> numbers) {
  Failure failure;
  failure.kind = kind;
  failure.numbers = std::move(numbers);
  return failure;
}

Failure NotA(FailureKind kind, FileRole role, std::string file, std::vector<std::int64_t> numbers) {
  Failure failure = FailureOf(kind, std::move(numbers));
  failure.role = role;
  failure.file = std::move(file);
  return failure;
}

Failure AbsurdSizeReason(int width, int height) {
  return FailureOf(FailureKind::AbsurdSize, {width, height});
}

Failure TruncatedReason(std::int64_t needed, std::int64_t available, bool at_end_of_file) {
  return FailureOf(at_end_of_file ? FailureKind::TruncatedAtEnd : FailureKind::TruncatedBeforeNext,
                   {needed, std::max<std::int64_t>(0, available)});
}

bool CheckRecordOffset(std::uint32_t offset, std::int64_t first_record,
                       std::int64_t record_header_size, std::int64_t file_size,
                       SlotHeader& header) {
  if (IsEmptyOffset(offset)) {
    header = EmptySlot();
    return false;
  }
  if (offset >= file_size) {
    header = DamagedSlot(FailureOf(FailureKind::OffsetOutsideFile, {offset, file_size}));
    return false;
  }
  if (offset < first_record) {
    header = DamagedSlot(FailureOf(FailureKind::OffsetInsideHeader, {offset}));
    return false;
  }
  // Cannot overflow, since offset is below 2^32. For example, offset 1000, a 16-byte header and
  // size 1010 report 16 bytes needed and 10 available at the end.
  if (offset + record_header_size > file_size) {
    header = DamagedSlot(TruncatedReason(record_header_size, file_size - offset, true));
    return false;
  }
  return true;
}

std::int64_t SlotCountFor(std::int64_t stated, std::int64_t present,
                          std::int64_t picture_file_size) {
  // Slots the index states but lacks are shown as damaged, as long as the picture file could
  // hold that many records at all (a record is at least 9 bytes).
  const std::int64_t possible = std::max<std::int64_t>(0, picture_file_size / 9);
  // Never fewer slots than present. For example, stated 500, present 300 and a 1800-byte picture
  // file give possible 200, then min(500, 200) = 200, then max(300, 200) = 300.
  if (stated > present) return std::max(present, std::min(stated, possible));
  return present;
}

void AddCountWarnings(ArchiveInfo& info, std::int64_t present) {
  if (info.index_count != present) {
    AddWarning(info, FailureOf(FailureKind::IndexCountMismatch, {info.index_count, present}));
  }
  if (info.picture_file_count != info.index_count) {
    AddWarning(info, FailureOf(FailureKind::FileCountMismatch,
                               {info.picture_file_count, info.index_count}));
  }
}

}  // namespace pelorin::archive
