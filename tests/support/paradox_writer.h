// A small writer of Paradox monster and item tables, for tests, benchmarks, fuzzers' seeds and
// fixtures. It lays out what a real table holds and every quirk real ones have: GBK names under
// a header that says code page 949, names filling all 14 (or 30) bytes, duplicate names, data
// blocks chained out of file order, a free block, a partly filled last block, a short or long
// Appr, a short, long or number (N) Looks, long records with A255 fields, extra fields, a NULL
// code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::paradox_writer {

inline constexpr std::uint8_t kAlpha = 1;
inline constexpr std::uint8_t kShort = 3;
inline constexpr std::uint8_t kLong = 4;
inline constexpr std::uint8_t kNumber = 6;

struct TestField {
  std::string name;
  std::uint8_t type = kShort;
  std::uint8_t size = 2;
};

struct TestRecord {
  std::string name;                  // the bytes stored (GBK), at most the Name field's size
  std::optional<std::int64_t> code;  // the value field's (Appr, Looks); none: NULL
};

// A monster table's fields: Name A14, then the numbers real tables have, with Appr as a
// short or a long. `extra` adds the fields only some tables have (and spells WalkWait
// "WaLkWait" as some do), which also moves Appr.
std::vector<TestField> MonsterFields(std::uint8_t code_type = kShort, bool extra = false);

// The item table layouts real servers have (all with StdMode, spelled "Stdmode" in the first):
// NumberLooks: Name A14, Looks N, an A50 description, 218-byte records; LongRecords: Name A14,
// an A255 text, 365-byte records (five a block); LongNames: Name A30. `looks_type` is Looks'
// type (kShort, kLong or kNumber).
enum class ItemLayout { NumberLooks, LongRecords, LongNames };
std::vector<TestField> ItemFields(ItemLayout layout, std::uint8_t looks_type);

struct TableOptions {
  std::vector<TestField> fields = MonsterFields();
  // The field each record's `code` goes into: "Appr", or "Looks" for an item table.
  std::string value_field = "Appr";
  std::vector<TestRecord> records;
  // For a number (N) value field: records (by index) whose field holds this double instead of
  // their code, such as a value that is no whole number.
  std::map<std::size_t, double> stored_numbers;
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

// The 8 bytes a number (N) field holds for a value (none: NULL), written here independently of
// the reader.
std::vector<std::uint8_t> NumberBytes(std::optional<double> value);

// The bytes a field of `type` holds for a whole value (none: NULL).
std::vector<std::uint8_t> ValueBytes(std::uint8_t type, std::optional<std::int64_t> value,
                                     std::size_t size);

// Where record `index` (0-based, in chain order) lies in the file that WriteTable makes.
std::size_t RecordOffset(const TableOptions& options, std::size_t index);
// Where a named field lies inside a record.
std::size_t FieldOffset(const std::vector<TestField>& fields, const std::string& name);

// A table of `count` records with names and codes of its own (for benchmarks).
TableOptions NumberedTable(std::size_t count);

// An item table of `count` records in `layout` with names and Looks of its own (for benchmarks).
TableOptions NumberedItemTable(std::size_t count, ItemLayout layout, std::uint8_t looks_type);

}  // namespace pelorin::paradox_writer
