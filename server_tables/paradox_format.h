// The Paradox table format as far as the server's monster and item tables need it: the header,
// the field list, the chain of data blocks, and the values of an alpha, short, long and number
// field. Pure functions over the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::server_tables::paradox {

// The field types the server's tables use.
inline constexpr std::uint8_t kAlpha = 1;
inline constexpr std::uint8_t kShort = 3;
inline constexpr std::uint8_t kLong = 4;
inline constexpr std::uint8_t kNumber = 6;

inline constexpr std::size_t kFieldListOffset = 0x78;

// What is wrong with a table's bytes, one English line ("block 9 follows itself").
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Field {
  std::string name;  // as stored (ASCII in every monster table)
  std::uint8_t type = 0;
  std::uint8_t size = 0;
  std::size_t offset = 0;  // inside the record
};

struct Layout {
  std::size_t record_size = 0;
  std::size_t header_size = 0;
  std::uint8_t file_type = 0;
  std::size_t block_size = 0;
  std::uint32_t record_count = 0;
  std::size_t key_fields = 0;
  std::uint8_t version = 0;
  std::vector<Field> fields;
  std::size_t name_field = 0;  // index into fields of "Name"
  std::size_t code_field = 0;  // index into fields of the value field ("Appr", "Looks")
  std::optional<std::size_t> std_mode_field;  // "StdMode", when the table has one
  // File offset of each record, in the order the block chain gives them.
  std::vector<std::size_t> records;
};

// True when the bytes start like a Paradox data table (the header's sizes, file type, block
// size and version are of one); says nothing of whether the rest is sound.
bool LooksLikeParadox(std::span<const std::uint8_t> bytes);

// The field a table is read for, and whether it may be a number (N) field beside a short or
// long one.
struct ValueField {
  std::string_view name;
  bool number_allowed = false;
};
inline constexpr ValueField kAppr{"Appr", false};
inline constexpr ValueField kLooks{"Looks", true};

// Reads and validates the header, the field list (Name and `value` required, found whatever
// their letter case) and the block chain. Throws FormatError.
Layout ReadLayout(std::span<const std::uint8_t> bytes, const ValueField& value = kAppr);

// An alpha field's text: the bytes up to the first NUL, or all of them when none is.
std::string_view AlphaText(std::span<const std::uint8_t> field);

// A short or long field's value; none when the field is NULL (all zero bytes).
std::optional<std::int64_t> DecodeInteger(std::span<const std::uint8_t> field);

// The bytes a short (2) or long (4) field holds for `value` (none: NULL). The value must fit.
std::vector<std::uint8_t> EncodeInteger(std::optional<std::int64_t> value, std::size_t size);

// A number field's value (8 bytes: a double, big-endian, its sign bit flipped when it is
// positive and every bit inverted when it is negative); none when the field is NULL (all zero).
std::optional<double> DecodeNumber(std::span<const std::uint8_t> field);

// The 8 bytes a number field holds for `value` (none: NULL).
std::vector<std::uint8_t> EncodeNumber(std::optional<double> value);

// What a short, long or number field holds: a whole number, NULL, or (a number field only) a
// value that is no whole number, as text ("12.5").
struct FieldValue {
  std::optional<std::int64_t> whole;
  std::optional<std::string> unreadable;
};
FieldValue DecodeValue(std::uint8_t type, std::span<const std::uint8_t> field);

// The bytes a short, long or number field of `size` bytes holds for `value` (none: NULL).
std::vector<std::uint8_t> EncodeValue(std::uint8_t type, std::size_t size,
                                      std::optional<std::int64_t> value);

// The highest code a field of this type can hold (a number field: as much as a long).
std::int64_t HighestValue(std::uint8_t type);

}  // namespace pelorin::server_tables::paradox
