/*
 * Reads the header of a Paradox data table, locates each record, and converts single field values
 * to and from their bytes. ReadLayout first checks the header with LooksLikeParadox, then reads
 * field descriptors and names with ReadFields, finds the Name field, the value field the caller
 * asks for and an optional StdMode field, and finally follows the chain of data blocks with
 * FollowBlocks to list each record's byte offset. The decode and encode pairs work on one field's
 * bytes: short and long fields as offset big-endian integers, number fields as reordered doubles,
 * with all-zero bytes standing for NULL. An inconsistency found in the header or the blocks throws
 * FormatError describing it.
 */
#include "server_tables/paradox_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "archive/little_endian.h"
#include "archive/path_text.h"

namespace pelorin::server_tables::paradox {
namespace {

using archive::ReadI16;
using archive::ReadU16;
using archive::ReadU32;

// The parts of the file header this reader uses.
constexpr std::size_t kRecordSize = 0x00;
constexpr std::size_t kHeaderSize = 0x02;
constexpr std::size_t kFileType = 0x04;
constexpr std::size_t kBlockKib = 0x05;
constexpr std::size_t kRecordCount = 0x06;
constexpr std::size_t kFirstBlock = 0x0E;
constexpr std::size_t kFieldCount = 0x21;
constexpr std::size_t kKeyFields = 0x23;
constexpr std::size_t kVersion = 0x39;

constexpr std::size_t kBlockHeader = 6;  // next block, previous block, added data size

// Version 5 (Paradox 4) and later lay the header out the same way; 0x0C is Paradox 7.
bool KnownVersion(std::uint8_t version) { return version >= 0x05 && version <= 0x0C; }
// Block sizes are stored in KiB; ReadLayout multiplies by 1024.
bool KnownBlockSize(std::uint8_t kib) {
  return kib == 1 || kib == 2 || kib == 4 || kib == 8 || kib == 16 || kib == 32;
}
// 0: indexed table (with a primary key); 2: table without one.
bool DataFileType(std::uint8_t type) { return type == 0 || type == 2; }

// The table-name area between the field list and the field names is wider from version 0x0C on,
// which moves where the names start.
std::size_t TableNameArea(std::uint8_t version) { return version >= 0x0C ? 261 : 79; }

std::string FieldText(const Field& field) { return "field \"" + field.name + "\""; }

// Short, long and number fields must have their fixed widths of 2, 4 and 8 bytes, which the
// decoders rely on; any other type only needs a nonzero size.
void CheckFieldSize(const Field& field) {
  const bool fits = field.type == kShort    ? field.size == 2
                    : field.type == kLong   ? field.size == 4
                    : field.type == kNumber ? field.size == 8
                                            : field.size > 0;
  if (!fits) {
    throw FormatError(FieldText(field) + " of type " + std::to_string(field.type) +
                      " has a size of " + std::to_string(field.size));
  }
}

// Descriptors are two bytes per field, type then size, from kFieldListOffset; the names come after
// 4 bytes, 4 more per field and the table-name area, as NUL-ended strings one after another.
// Record offsets add up the sizes in order: sizes 2, 4, 8 give offsets 0, 2, 6 and a record of 14.
std::vector<Field> ReadFields(std::span<const std::uint8_t> bytes, const Layout& layout,
                              std::size_t count) {
  const std::size_t descriptors_end = kFieldListOffset + 2 * count;
  const std::size_t names_at = descriptors_end + 4 + 4 * count + TableNameArea(layout.version);
  // Since names_at cannot exceed header_size, which ReadLayout has checked against the file size,
  // the descriptor reads below stay inside `bytes`.
  if (names_at > layout.header_size) {
    throw FormatError("the header of " + std::to_string(layout.header_size) +
                      " bytes cannot hold " + std::to_string(count) + " fields");
  }
  std::vector<Field> fields(count);
  std::size_t offset = 0;
  std::size_t at = names_at;
  for (std::size_t i = 0; i < count; ++i) {
    Field& field = fields[i];
    field.type = bytes[kFieldListOffset + 2 * i];
    field.size = bytes[kFieldListOffset + 2 * i + 1];
    const auto* begin = bytes.data() + at;
    const auto* end = bytes.data() + layout.header_size;
    const auto* nul = std::find(begin, end, std::uint8_t{0});
    // The search stops at the header's end, so a name without its NUL throws instead of running
    // into block data.
    if (nul == end) {
      throw FormatError("the name of field " + std::to_string(i + 1) + " runs past the header");
    }
    field.name.assign(begin, nul);
    at += field.name.size() + 1;
    CheckFieldSize(field);
    field.offset = offset;
    offset += field.size;
  }
  // The sizes must add up to the stated record size, or the record offsets below would not match
  // the data.
  if (offset != layout.record_size) {
    throw FormatError("the fields take " + std::to_string(offset) + " bytes, but a record is " +
                      std::to_string(layout.record_size));
  }
  return fields;
}

// Matches names ignoring case; a second match throws even for an optional field, since either
// could be the one meant.
std::optional<std::size_t> FieldNamed(const std::vector<Field>& fields, std::string_view name) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (archive::EqualsIgnoringCase(fields[i].name, std::string(name))) {
      if (found) throw FormatError("two fields named " + std::string(name));
      found = i;
    }
  }
  return found;
}

std::size_t FindField(const std::vector<Field>& fields, std::string_view name) {
  const auto found = FieldNamed(fields, name);
  if (!found) throw FormatError("no field named " + std::string(name));
  return *found;
}

// number_allowed lets a number field count as a whole-number field when the caller's value field
// accepts it.
bool IsWholeNumberType(std::uint8_t type, bool number_allowed) {
  return type == kShort || type == kLong || (number_allowed && type == kNumber);
}

// Shortest text that reads back as the same double ("12.5", "1e+300").
std::string NumberText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Follows the data blocks from the first; every record they hold, in order.
std::vector<std::size_t> FollowBlocks(std::span<const std::uint8_t> bytes, const Layout& layout,
                                      std::size_t first) {
  std::vector<std::size_t> records;
  if (first == 0) {
    if (layout.record_count != 0) {
      throw FormatError("no data block, but " + std::to_string(layout.record_count) +
                        " records stated");
    }
    return records;
  }
  // A partial last block counts as a block. Blocks are numbered from 1, so `visited` leaves slot 0
  // unused and block n starts at header_size + (n - 1) * block_size.
  const std::size_t blocks_in_file =
      (bytes.size() - layout.header_size) / layout.block_size +
      ((bytes.size() - layout.header_size) % layout.block_size ? 1 : 0);
  std::vector<bool> visited(blocks_in_file + 1, false);
  // ReadLayout has made sure record_size is above 0 and a record fits a block beside its header,
  // so this is at least 1.
  const std::size_t per_block = (layout.block_size - kBlockHeader) / layout.record_size;
  for (std::size_t block = first; block != 0;) {
    const std::string name = "block " + std::to_string(block);
    if (block > blocks_in_file) throw FormatError(name + " lies past the end of the file");
    // A chain that came back to a block would loop forever; it throws instead.
    if (visited[block]) throw FormatError(name + " comes twice in the chain of data blocks");
    visited[block] = true;
    const std::size_t start = layout.header_size + (block - 1) * layout.block_size;
    if (start + kBlockHeader > bytes.size()) {
      throw FormatError(name + " lies past the end of the file");
    }
    const std::size_t next = ReadU16(&bytes[start]);
    // The added size counts bytes of records beyond the first: with 14-byte records, 28 means 3
    // records, and a negative value means an empty block.
    const int added = ReadI16(&bytes[start + 4]);
    std::size_t count = 0;
    if (added >= 0) {
      if (static_cast<std::size_t>(added) % layout.record_size != 0) {
        throw FormatError(name + " states " + std::to_string(added) +
                          " bytes of records, not a whole number of records");
      }
      count = static_cast<std::size_t>(added) / layout.record_size + 1;
    }
    if (count > per_block) {
      throw FormatError(name + " states " + std::to_string(count) +
                        " records, more than a block holds");
    }
    if (start + kBlockHeader + count * layout.record_size > bytes.size()) {
      throw FormatError(name + " runs past the end of the file");
    }
    // Checked inside the loop, so a chain with too many records stops at the first block that goes
    // over.
    if (records.size() + count > layout.record_count) {
      throw FormatError("the data blocks hold more than the " +
                        std::to_string(layout.record_count) + " records stated");
    }
    for (std::size_t i = 0; i < count; ++i) {
      records.push_back(start + kBlockHeader + i * layout.record_size);
    }
    // A next block of 0 ends the chain.
    block = next;
  }
  if (records.size() != layout.record_count) {
    throw FormatError("the data blocks hold " + std::to_string(records.size()) +
                      " records, not the " + std::to_string(layout.record_count) + " stated");
  }
  return records;
}

}  // namespace

bool LooksLikeParadox(std::span<const std::uint8_t> bytes) {
  // The fixed header fields lie before kFieldListOffset, so this length lets each read below stay
  // inside `bytes`.
  if (bytes.size() < kFieldListOffset) return false;
  const std::size_t header_size = ReadU16(&bytes[kHeaderSize]);
  return ReadU16(&bytes[kRecordSize]) > 0 && header_size >= kFieldListOffset &&
         DataFileType(bytes[kFileType]) && KnownBlockSize(bytes[kBlockKib]) &&
         KnownVersion(bytes[kVersion]) && ReadU16(&bytes[kFieldCount]) > 0;
}

Layout ReadLayout(std::span<const std::uint8_t> bytes, const ValueField& value) {
  if (!LooksLikeParadox(bytes)) throw FormatError("not a Paradox data table");
  Layout layout;
  layout.record_size = ReadU16(&bytes[kRecordSize]);
  layout.header_size = ReadU16(&bytes[kHeaderSize]);
  layout.file_type = bytes[kFileType];
  layout.block_size = std::size_t{bytes[kBlockKib]} * 1024;
  layout.record_count = ReadU32(&bytes[kRecordCount]);
  layout.key_fields = ReadU16(&bytes[kKeyFields]);
  layout.version = bytes[kVersion];
  if (layout.header_size > bytes.size()) {
    throw FormatError("the header of " + std::to_string(layout.header_size) +
                      " bytes is longer than the file (" + std::to_string(bytes.size()) + ")");
  }
  // A record must fit a block beside the block header; this also keeps FollowBlocks' per_block
  // from being 0.
  if (layout.record_size + kBlockHeader > layout.block_size) {
    throw FormatError("a record of " + std::to_string(layout.record_size) +
                      " bytes does not fit a block of " + std::to_string(layout.block_size));
  }
  const std::size_t field_count = ReadU16(&bytes[kFieldCount]);
  layout.fields = ReadFields(bytes, layout, field_count);
  if (layout.key_fields > field_count) {
    throw FormatError(std::to_string(layout.key_fields) + " key fields stated, of " +
                      std::to_string(field_count) + " fields");
  }
  // Both fields must exist exactly once; Name must be text and the value field a whole-number
  // type, or the table is refused.
  layout.name_field = FindField(layout.fields, "Name");
  layout.code_field = FindField(layout.fields, value.name);
  if (layout.fields[layout.name_field].type != kAlpha) {
    throw FormatError("field \"Name\" is not text (type " +
                      std::to_string(layout.fields[layout.name_field].type) + ")");
  }
  const std::uint8_t code_type = layout.fields[layout.code_field].type;
  if (!IsWholeNumberType(code_type, value.number_allowed)) {
    throw FormatError("field \"" + std::string(value.name) + "\" is not a short or long" +
                      (value.number_allowed ? " number or a number field" : " number") + " (type " +
                      std::to_string(code_type) + ")");
  }
  // StdMode is optional: a missing field or one of another type leaves it unset instead of
  // failing.
  layout.std_mode_field = FieldNamed(layout.fields, "StdMode");
  if (layout.std_mode_field &&
      !IsWholeNumberType(layout.fields[*layout.std_mode_field].type, true)) {
    layout.std_mode_field.reset();  // shown only; a table that holds it otherwise shows none
  }
  // The first block's number comes from the header; 0 there means no data block at all.
  layout.records = FollowBlocks(bytes, layout, ReadU16(&bytes[kFirstBlock]));
  return layout;
}

// The bytes up to the first NUL, or the whole field when it has none, returned without any
// conversion.
std::string_view AlphaText(std::span<const std::uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string_view(reinterpret_cast<const char*>(field.data()),
                          static_cast<std::size_t>(end - field.begin()));
}

// For a short, 5 is stored as 0x80 0x05: raw 0x8005 minus the sign 0x8000 gives 5, and 0x7F 0xFF
// gives -1.
std::optional<std::int64_t> DecodeInteger(std::span<const std::uint8_t> field) {
  if (std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b == 0; })) {
    return std::nullopt;
  }
  // Big-endian, stored as value + 2^(bits - 1) (the sign bit flipped): the bytes sort as the
  // values do.
  std::uint64_t raw = 0;
  for (std::uint8_t b : field) raw = raw << 8 | b;
  const std::uint64_t sign = std::uint64_t{1} << (8 * field.size() - 1);
  return static_cast<std::int64_t>(raw) - static_cast<std::int64_t>(sign);
}

std::vector<std::uint8_t> EncodeInteger(std::optional<std::int64_t> value, std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  if (!value) return bytes;
  const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
  // Adding the sign bit and keeping the low 8 * size bits reverses DecodeInteger: -1 in two bytes
  // wraps to 0x7FFF. For size 8, (sign << 1) - 1 wraps to all ones and keeps every bit.
  std::uint64_t raw = (static_cast<std::uint64_t>(*value) + sign) & ((sign << 1) - 1);
  // Fills from the last byte back, giving big-endian order.
  for (std::size_t i = size; i-- > 0;) {
    bytes[i] = static_cast<std::uint8_t>(raw & 0xFF);
    raw >>= 8;
  }
  return bytes;
}

// 1.0 (0x3FF0000000000000) is stored as 0xBFF0000000000000, and -1.0 (0xBFF0000000000000) with all
// bits inverted as 0x400FFFFFFFFFFFFF; eight zero bytes are NULL.
std::optional<double> DecodeNumber(std::span<const std::uint8_t> field) {
  std::uint64_t raw = 0;
  for (std::uint8_t b : field) raw = raw << 8 | b;
  if (raw == 0) return std::nullopt;
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  // A set top bit marks a positive value (its sign bit flipped); a clear one a negative value
  // (every bit inverted): the bytes sort as the values do.
  raw = (raw & kSign) ? raw ^ kSign : ~raw;
  return std::bit_cast<double>(raw);
}

std::vector<std::uint8_t> EncodeNumber(std::optional<double> value) {
  std::vector<std::uint8_t> bytes(8, 0);
  if (!value) return bytes;
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  std::uint64_t raw = std::bit_cast<std::uint64_t>(*value);
  // The reverse of DecodeNumber's step: negative values are inverted, others get the top bit set.
  raw = (raw & kSign) ? ~raw : raw ^ kSign;
  for (std::size_t i = 8; i-- > 0;) {
    bytes[i] = static_cast<std::uint8_t>(raw & 0xFF);
    raw >>= 8;
  }
  return bytes;
}

// Non-number types decode as integers. A number field yields `whole` when its double is an integer
// inside the int64 range; otherwise `unreadable` holds its shortest text, as 12.5 gives "12.5".
FieldValue DecodeValue(std::uint8_t type, std::span<const std::uint8_t> field) {
  FieldValue value;
  if (type != kNumber) {
    value.whole = DecodeInteger(field);
    return value;
  }
  const std::optional<double> number = DecodeNumber(field);
  if (!number) return value;
  // 2^63: the first whole number a 64-bit integer cannot hold.
  constexpr double kBeyond = 9223372036854775808.0;
  if (std::trunc(*number) == *number && *number > -kBeyond && *number < kBeyond) {
    value.whole = static_cast<std::int64_t>(*number);
  } else {
    value.unreadable = NumberText(*number);
  }
  return value;
}

std::vector<std::uint8_t> EncodeValue(std::uint8_t type, std::size_t size,
                                      std::optional<std::int64_t> value) {
  // Whole values go into number fields as doubles; nullopt stays eight zero bytes.
  if (type != kNumber) return EncodeInteger(value, size);
  if (!value) return EncodeNumber(std::nullopt);
  return EncodeNumber(static_cast<double>(*value));
}

// 32767 for a short; every other type, number included, gets the long's 2147483647.
std::int64_t HighestValue(std::uint8_t type) { return type == kShort ? 32767 : 2147483647; }

}  // namespace pelorin::server_tables::paradox
