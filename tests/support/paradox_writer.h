// A small writer of Paradox monster tables, for tests, benchmarks, fuzzers' seeds and fixtures.
// It lays out what a real table holds and every quirk real ones have: GBK names under a header
// that says code page 949, names filling all 14 bytes, duplicate names, data blocks chained out
// of file order, a free block, a partly filled last block, a short or long Appr, extra fields, a
// NULL code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::paradox_writer {

inline constexpr std::uint8_t kAlpha = 1;
inline constexpr std::uint8_t kShort = 3;
inline constexpr std::uint8_t kLong = 4;

struct TestField {
  std::string name;
  std::uint8_t type = kShort;
  std::uint8_t size = 2;
};

struct TestRecord {
  std::string name;                  // the bytes stored (GBK), at most the Name field's size
  std::optional<std::int64_t> code;  // none: NULL
};

// A monster table's fields: Name A14, then the numbers real tables have, with Appr as a
// short or a long. `extra` adds the fields only some tables have (and spells WalkWait
// "WaLkWait" as some do), which also moves Appr.
std::vector<TestField> MonsterFields(std::uint8_t code_type = kShort, bool extra = false);

struct TableOptions {
  std::vector<TestField> fields = MonsterFields();
  std::vector<TestRecord> records;
  std::uint16_t code_page = 949;
  int block_kib = 2;
  std::size_t header_size = 2048;
  std::uint8_t version = 0x0C;
  std::uint8_t file_type = 2;
  std::uint16_t key_fields = 0;
  // Records per data block; 0 fills every block.
  std::size_t records_per_block = 0;
  // Where the chain's blocks lie in the file (1-based numbers, the chain's order); empty
  // means 1, 2, 3, ...
  std::vector<int> block_numbers;
  // Blocks in the file that hold no data and are not in the chain.
  std::vector<int> free_blocks;
  // The record count the header states; default: the records' number.
  std::optional<std::uint32_t> stated_records;
};

// The bytes of the table.
std::vector<std::uint8_t> WriteTable(const TableOptions& options);

// The bytes a short or long field holds for a value (none: NULL), written here independently
// of the reader.
std::vector<std::uint8_t> FieldBytes(std::optional<std::int64_t> value, std::size_t size);

// Where record `index` (0-based, in chain order) lies in the file that WriteTable makes.
std::size_t RecordOffset(const TableOptions& options, std::size_t index);
// Where a named field lies inside a record.
std::size_t FieldOffset(const std::vector<TestField>& fields, const std::string& name);

// A table of `count` records with names and codes of its own (for benchmarks).
TableOptions NumberedTable(std::size_t count);

}  // namespace pelorin::paradox_writer
