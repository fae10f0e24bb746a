/*
 * Builds whole table files in memory so tests can read them back or check where a value landed.
 * WriteTable takes one TableOptions: ChainBlocks picks the numbered blocks that hold the records,
 * WriteHeader fills the header, and each block gets next and previous links, a size word and
 * packed records. RecordOffset and FieldOffset work out the same layout again from the options, so
 * they must get the options the table was written with. Stored values are big-endian with the sign
 * bit flipped, and a blank value is all zero bytes.
 */
#include "support/paradox_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pelorin::paradox_writer {
namespace {

// Compares names with ASCII case folded, so "APPR" matches "Appr"; non-ASCII bytes must match
// exactly.
bool SameName(std::string a, std::string b) {
  auto lower = [](std::string& text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  };
  lower(a);
  lower(b);
  return a == b;
}

// Writes the low 16 bits of value at `at`, low byte first.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  PutU16(bytes, at, value & 0xFFFF);
  PutU16(bytes, at + 2, value >> 16);
}

std::size_t RecordSize(const std::vector<TestField>& fields) {
  std::size_t size = 0;
  for (const TestField& field : fields) size += field.size;
  return size;
}

std::size_t PerBlock(const TableOptions& options) {
  // Each block starts with 6 bytes (next, previous, size word) and holds whole records after them;
  // e.g. 2 KiB blocks of 218-byte records take (2048 - 6) / 218 = 9. A nonzero records_per_block
  // can only lower that.
  const std::size_t most = (options.block_kib * 1024 - 6) / RecordSize(options.fields);
  return options.records_per_block == 0 ? most : std::min(most, options.records_per_block);
}

std::vector<int> ChainBlocks(const TableOptions& options) {
  const std::size_t per_block = PerBlock(options);
  // Rounds up, so 10 records at 9 per block need 2 blocks; no records gives an empty chain.
  const std::size_t count = (options.records.size() + per_block - 1) / per_block;
  if (!options.block_numbers.empty()) {
    if (options.block_numbers.size() != count) throw std::logic_error("block_numbers count");
    return options.block_numbers;
  }
  std::vector<int> numbers;
  // Takes numbers from 1 up and skips free ones, e.g. free block 2 and three blocks needed gives
  // 1, 3, 4.
  for (int number = 1; numbers.size() < count; ++number) {
    if (std::find(options.free_blocks.begin(), options.free_blocks.end(), number) ==
        options.free_blocks.end()) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

std::size_t BlockStart(const TableOptions& options, int number) {
  // Blocks are numbered from 1; e.g. a 2048-byte header with 2 KiB blocks puts block 3 at 2048 + 2
  // * 2048 = 6144.
  return options.header_size + static_cast<std::size_t>(number - 1) * options.block_kib * 1024;
}

// A value for every field that is neither Name nor Appr, so that a reader taking the wrong
// field shows.
std::vector<std::uint8_t> OtherField(const TestField& field, std::size_t record,
                                     std::size_t index) {
  // Text fields of 40 bytes or less get one letter and zero bytes after it.
  if (field.type == kAlpha) {
    // Long text fields are filled to their end, so that a reader taking one for another shows.
    std::vector<std::uint8_t> bytes(field.size, 0);
    const std::size_t filled = field.size > 40 ? field.size : 1;
    for (std::size_t i = 0; i < filled; ++i) {
      bytes[i] = static_cast<std::uint8_t>('a' + (record + index + i) % 26);
    }
    return bytes;
  }
  // Numeric fields get 1000 + record * 10 + field index, e.g. record 2, field 5 gives 1025.
  return ValueBytes(field.type, static_cast<std::int64_t>(1000 + record * 10 + index), field.size);
}

void WriteHeader(std::vector<std::uint8_t>& bytes, const TableOptions& options,
                 const std::vector<int>& chain, std::size_t blocks_in_file) {
  // The header's fields are little-endian, unlike the record values.
  PutU16(bytes, 0x00, static_cast<unsigned>(RecordSize(options.fields)));
  PutU16(bytes, 0x02, static_cast<unsigned>(options.header_size));
  bytes[0x04] = options.file_type;
  bytes[0x05] = static_cast<std::uint8_t>(options.block_kib);
  // stated_records can make the header claim a count that differs from the records written.
  PutU32(bytes, 0x06,
         options.stated_records.value_or(static_cast<std::uint32_t>(options.records.size())));
  // The chain's length is the used block count; the file's block count comes from blocks_in_file,
  // which counts free blocks too.
  PutU16(bytes, 0x0A, static_cast<unsigned>(chain.size()));
  PutU16(bytes, 0x0C, static_cast<unsigned>(blocks_in_file));
  // An empty chain gives 0 for both the first and the last block.
  PutU16(bytes, 0x0E, chain.empty() ? 0 : static_cast<unsigned>(chain.front()));
  PutU16(bytes, 0x10, chain.empty() ? 0 : static_cast<unsigned>(chain.back()));
  // Bytes a real header holds (change counters, a time stamp) that a write must leave alone.
  PutU32(bytes, 0x14, 0x12345678);
  PutU16(bytes, 0x21, static_cast<unsigned>(options.fields.size()));
  PutU16(bytes, 0x23, options.key_fields);
  bytes[0x39] = options.version;
  PutU16(bytes, 0x6A, options.code_page);
  std::size_t at = 0x78;
  for (const TestField& field : options.fields) {
    bytes[at++] = field.type;
    bytes[at++] = field.size;
  }
  // Name and pointer space is left zero. The table name is always "Monster.DB", whatever the
  // fields are.
  at += 4 + 4 * options.fields.size();  // the table name's pointer and the field names'
  const std::string table_name = "Monster.DB";
  std::copy(table_name.begin(), table_name.end(), bytes.begin() + static_cast<long>(at));
  // Versions 0x0C and up give the table name 261 bytes, older ones 79.
  at += options.version >= 0x0C ? 261 : 79;
  for (const TestField& field : options.fields) {
    std::copy(field.name.begin(), field.name.end(), bytes.begin() + static_cast<long>(at));
    // Adding one past each name leaves the zero byte of the zeroed buffer as its terminator.
    at += field.name.size() + 1;
  }
  // Throws when the field names run past header_size.
  if (at > options.header_size) throw std::logic_error("header too small for the fields");
}

}  // namespace

std::vector<TestField> MonsterFields(std::uint8_t code_type, bool extra) {
  // Appr takes 4 bytes when it is a long and 2 otherwise.
  const std::uint8_t code_size = code_type == kLong ? 4 : 2;
  std::vector<TestField> fields{{"Name", kAlpha, 14}, {"Race", kShort, 2}, {"RaceImg", kShort, 2}};
  if (extra) fields.push_back({"Color", kLong, 4});
  fields.push_back({"Appr", code_type, code_size});
  for (const char* name : {"Lvl", "Undead", "CoolEye"}) fields.push_back({name, kShort, 2});
  for (const char* name : {"Exp", "HP", "MP"}) {
    fields.push_back({name, extra ? kLong : kShort, static_cast<std::uint8_t>(extra ? 4 : 2)});
  }
  for (const char* name :
       {"AC", "MAC", "DC", "DCMAX", "MC", "SC", "Speed", "Hit", "Walk_Spd", "WalkStep"}) {
    fields.push_back({name, kShort, 2});
  }
  // This name differs from the plain layout only in case, which SameName-based lookups still
  // match.
  fields.push_back({extra ? "WaLkWait" : "WalkWait", kShort, 2});
  fields.push_back({"Attack_Spd", kShort, 2});
  if (extra) {
    fields.push_back({"NotInSafe", kShort, 2});
    fields.push_back({"AttackState", kAlpha, 6});
  }
  return fields;
}

std::vector<TestField> ItemFields(ItemLayout layout, std::uint8_t looks_type) {
  // Looks takes 8 bytes as a number, 4 as a long and 2 otherwise.
  const std::uint8_t looks_size = looks_type == kNumber ? 8 : looks_type == kLong ? 4 : 2;
  const TestField looks{"Looks", looks_type, looks_size};
  switch (layout) {
    case ItemLayout::NumberLooks: {
      // 218 bytes with an N Looks: Idx N, Name A14, shorts, Looks, numbers, an A50
      // description.
      std::vector<TestField> fields{{"Idx", kNumber, 8}, {"Name", kAlpha, 14}};
      fields.push_back({"Stdmode", kShort, 2});
      for (const char* name :
           {"Shape", "Weight", "AniCount", "Source", "Reserved", "Light", "Unique", "Bind"}) {
        fields.push_back({name, kShort, 2});
      }
      fields.push_back(looks);
      for (const char* name : {"DuraMax", "AC", "AC2", "MAC", "MAC2", "DC", "DC2", "MC", "MC2",
                               "SC", "SC2", "Need", "NeedLevel", "Price", "Stock"}) {
        fields.push_back({name, kNumber, 8});
      }
      fields.push_back({"Desc", kAlpha, 50});
      return fields;
    }
    case ItemLayout::LongRecords: {
      // 365 bytes: Idx S, Name A14, numbers, Looks, an A255 text, more numbers.
      std::vector<TestField> fields{{"Idx", kShort, 2}, {"Name", kAlpha, 14}};
      fields.push_back({"StdMode", kLong, 4});
      for (const char* name : {"Shape", "Weight", "AniCount", "Source"}) {
        fields.push_back({name, kLong, 4});
      }
      fields.push_back(looks);
      fields.push_back({"Text", kAlpha, 255});
      // Everything up to and including Text: 291 bytes plus Looks, e.g. 299 with an 8-byte Looks.
      const std::size_t taken = 2 + 14 + 5 * 4 + looks_size + 255;
      std::size_t i = 0;
      // Adds 4-byte fields while they fit within 365; with taken 299 that is 16 of them (363
      // bytes).
      for (; taken + 4 * (i + 1) <= 365; ++i) {
        fields.push_back({"Extra" + std::to_string(i + 1), kLong, 4});
      }
      // Fills the remainder with 2-byte fields named by the bytes left, e.g. one "Short2" for 299
      // + 64. taken is always odd, so exactly 365 is reached.
      for (std::size_t left = 365 - taken - 4 * i; left >= 2; left -= 2) {
        fields.push_back({"Short" + std::to_string(left), kShort, 2});
      }
      return fields;
    }
    case ItemLayout::LongNames: {
      // 74 bytes plus Looks, with a 30-byte Name.
      std::vector<TestField> fields{{"Idx", kLong, 4}, {"Name", kAlpha, 30}};
      fields.push_back({"StdMode", kLong, 4});
      fields.push_back({"Shape", kLong, 4});
      fields.push_back(looks);
      for (const char* name : {"DuraMax", "AC", "MAC", "DC", "MC", "SC", "Need", "Price"}) {
        fields.push_back({name, kLong, 4});
      }
      return fields;
    }
  }
  // Reached only for a value outside the three layouts.
  throw std::logic_error("item layout");
}

std::vector<std::uint8_t> NumberBytes(std::optional<double> value) {
  std::vector<std::uint8_t> bytes(8, 0);
  // A missing value stays all zero bytes, the blank.
  if (!value) return bytes;
  std::uint64_t raw = 0;
  std::memcpy(&raw, &*value, 8);
  // Positive (and +0): only the sign bit flips. Negative: every bit inverts.
  if (raw >> 63) {
    raw = ~raw;
  } else {
    raw |= std::uint64_t{1} << 63;
  }
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(raw >> (56 - 8 * i));
  return bytes;
}

std::vector<std::uint8_t> ValueBytes(std::uint8_t type, std::optional<std::int64_t> value,
                                     std::size_t size) {
  if (type == kNumber) {
    // Whole numbers go into number fields as doubles; every other type goes through FieldBytes.
    return NumberBytes(value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt);
  }
  return FieldBytes(value, size);
}

std::vector<std::uint8_t> FieldBytes(std::optional<std::int64_t> value, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  if (!value) return bytes;
  // Two's complement with the top bit flipped, most significant byte first.
  std::uint64_t raw = static_cast<std::uint64_t>(*value);
  // Fills from the last byte back and keeps only the low `size` bytes.
  for (std::size_t i = size; i-- > 0;) {
    bytes[i] = static_cast<std::uint8_t>(raw & 0xFF);
    raw >>= 8;
  }
  // E.g. in 2 bytes, 1 becomes 80 01 and -1 becomes 7F FF.
  bytes[0] ^= 0x80;
  return bytes;
}

std::size_t RecordOffset(const TableOptions& options, std::size_t index) {
  const std::size_t per_block = PerBlock(options);
  // Rebuilds the chain on every call. Record 10 at 9 per block is the second record of the chain's
  // second block.
  const std::vector<int> chain = ChainBlocks(options);
  return BlockStart(options, chain[index / per_block]) + 6 +
         (index % per_block) * RecordSize(options.fields);
}

std::size_t FieldOffset(const std::vector<TestField>& fields, const std::string& name) {
  std::size_t offset = 0;
  for (const TestField& field : fields) {
    // Returns the sum of the sizes before the match, e.g. 14 for "race" in the monster fields;
    // throws when no name matches.
    if (SameName(field.name, name)) return offset;
    offset += field.size;
  }
  throw std::logic_error("no field " + name);
}

std::vector<std::uint8_t> WriteTable(const TableOptions& options) {
  const std::vector<int> chain = ChainBlocks(options);
  int last_block = 0;
  for (int number : chain) last_block = std::max(last_block, number);
  // Free blocks can lie past the chain's last block, so they also widen the file.
  for (int number : options.free_blocks) last_block = std::max(last_block, number);
  const std::size_t block_size = static_cast<std::size_t>(options.block_kib) * 1024;
  std::vector<std::uint8_t> bytes(options.header_size + last_block * block_size, 0);
  WriteHeader(bytes, options, chain, static_cast<std::size_t>(last_block));

  const std::size_t record_size = RecordSize(options.fields);
  const std::size_t per_block = PerBlock(options);
  for (std::size_t b = 0; b < chain.size(); ++b) {
    const std::size_t start = BlockStart(options, chain[b]);
    const std::size_t first = b * per_block;
    // Only a chain's last block can be partly full; every chain block has at least one record.
    const std::size_t count = std::min(per_block, options.records.size() - first);
    PutU16(bytes, start, b + 1 < chain.size() ? static_cast<unsigned>(chain[b + 1]) : 0);
    PutU16(bytes, start + 2, b > 0 ? static_cast<unsigned>(chain[b - 1]) : 0);
    // The size word holds the offset of the block's last record, e.g. 0 for a single record.
    PutU16(bytes, start + 4, static_cast<unsigned>((count - 1) * record_size));
    for (std::size_t r = 0; r < count; ++r) {
      const TestRecord& record = options.records[first + r];
      std::size_t at = start + 6 + r * record_size;
      for (std::size_t f = 0; f < options.fields.size(); ++f) {
        const TestField& field = options.fields[f];
        std::vector<std::uint8_t> value;
        if (SameName(field.name, "Name")) {
          // A name may fill its field exactly, with no terminator; anything longer throws.
          if (record.name.size() > field.size) throw std::logic_error("name too long");
          value.assign(field.size, 0);
          std::copy(record.name.begin(), record.name.end(), value.begin());
        } else if (SameName(field.name, options.value_field)) {
          // stored_numbers, keyed by record index, writes an 8-byte number in place of the
          // record's code.
          const auto stored = options.stored_numbers.find(first + r);
          value = stored != options.stored_numbers.end()
                      ? NumberBytes(stored->second)
                      : ValueBytes(field.type, record.code, field.size);
        } else {
          value = OtherField(field, first + r, f);
        }
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(at));
        at += field.size;
      }
    }
  }
  for (int number : options.free_blocks) {
    // An empty block: its added size is negative.
    PutU16(bytes, BlockStart(options, number) + 4,
           static_cast<unsigned>(-static_cast<int>(record_size)) & 0xFFFF);
  }
  return bytes;
}

TableOptions NumberedTable(std::size_t count) {
  TableOptions options;
  options.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Two-byte GBK characters (0xB0A1 onwards) followed by the number.
    std::string name;
    // Lead bytes run 0xB0 to 0xDF and trail bytes 0xA1 to 0xFE, e.g. record 100 gives B4 A7 then
    // "100".
    name += static_cast<char>(0xB0 + i % 0x30);
    name += static_cast<char>(0xA1 + i % 0x5E);
    name += std::to_string(i);
    // Codes repeat every 1000 records.
    options.records.push_back({name, static_cast<std::int64_t>(i % 1000)});
  }
  return options;
}

TableOptions NumberedItemTable(std::size_t count, ItemLayout layout, std::uint8_t looks_type) {
  TableOptions options = NumberedTable(count);
  options.fields = ItemFields(layout, looks_type);
  // The codes go into Looks in place of the NumberedTable codes, repeating every 3500 records.
  options.value_field = "Looks";
  for (std::size_t i = 0; i < count; ++i) {
    options.records[i].code = static_cast<std::int64_t>(i % 3500);
  }
  return options;
}

}  // namespace pelorin::paradox_writer
