// The picture offsets of an index, and how many bytes each picture has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"

namespace pelorin::archive {

// 0 and 0xFFFFFFFF mark a slot without a picture.
inline bool IsEmptyOffset(std::uint32_t offset) { return offset == 0 || offset == 0xFFFFFFFFu; }

// Reads the uint32 entries of an index from `first_entry` to the end of the file.
std::vector<std::uint32_t> ReadIndexEntries(const ByteSource& index, std::int64_t first_entry);

class OffsetTable {
 public:
  OffsetTable() = default;
  // `offsets` per slot; only offsets in [first_record, file_size) bound other pictures.
  OffsetTable(std::vector<std::uint32_t> offsets, std::int64_t first_record,
              std::int64_t file_size);

  std::size_t Size() const { return offsets_.size(); }
  std::uint32_t At(std::size_t slot) const { return offsets_[slot]; }
  // Where the bytes of the record at `offset` end: the next distinct offset above it, or the
  // end of the file. Offsets need not increase, and several slots may share one.
  std::int64_t RecordEnd(std::uint32_t offset) const;
  // The distinct offsets in increasing order.
  const std::vector<std::uint32_t>& Sorted() const { return sorted_; }

 private:
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint32_t> sorted_;
  std::int64_t file_size_ = 0;
};

// Checks a slot's offset before its record is read: empty, outside the file, inside the
// header, or too close to the end for the record header. Fills `header` and returns false
// when the slot has no readable record.
bool CheckRecordOffset(std::uint32_t offset, std::int64_t first_record,
                       std::int64_t record_header_size, std::int64_t file_size, SlotHeader& header);

SlotHeader EmptySlot();
SlotHeader DamagedSlot(Failure reason);
DecodeResult DamagedResult(Failure reason);
// A failure of a kind with its numbers (damage and repairs name no file).
Failure FailureOf(FailureKind kind, std::vector<std::int64_t> numbers = {});
// A file that is not of its role, named as given.
Failure NotA(FailureKind kind, FileRole role, std::string file,
             std::vector<std::int64_t> numbers = {});
Failure AbsurdSizeReason(int width, int height);
Failure TruncatedReason(std::int64_t needed, std::int64_t available, bool at_end_of_file);

// Count mismatches between the index's stated count, its entries and the picture file's
// own count, as warnings; and the slot count to show.
std::int64_t SlotCountFor(std::int64_t stated, std::int64_t present,
                          std::int64_t picture_file_size);
void AddCountWarnings(ArchiveInfo& info, std::int64_t present);

}  // namespace pelorin::archive
