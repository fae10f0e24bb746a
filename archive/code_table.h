// Appearance-code tables: how a client maps a code to an archive and a block of pictures.
//
// A code c (0 <= c < 1000) names archive Mon{c / 10 + 1} and slot c % 10 of that archive's
// row; the row gives the first picture of each slot's block. Tables are plain text, UTF-8 or
// GBK: `#` starts a comment; a line is an archive number (or `*` for every archive not
// listed), a colon, then up to ten first pictures (`-` for a slot without a block) and an
// optional eleventh number, the first picture after the last block.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::archive {

inline constexpr int kCodeCount = 1000;
inline constexpr int kSlotsPerArchive = 10;

// What a table text holds where it has a mistake.
enum class TableFound { Nothing, EndOfLine, NonAscii, ControlCharacter, Character };

// The mistakes of a table text, each with what was expected there.
enum class TableMistakeKind {
  Utf16,                 // the text is UTF-16
  ArchiveExpected,       // an archive number or '*' at the start of a line; `found`
  ArchiveOutOfRange,     // an archive number outside 1..100
  ArchiveListedTwice,    // `number`: the archive (0 for '*'), `earlier_line`: where it is
  ColonExpected,         // ':' after the archive; `found`
  FirstPictureExpected,  // a first picture, '-' or the end of the line; `found`
  PictureTooLarge,       // a picture number above 2147483647
  BlankExpected,         // a blank after a value; `found`
  AfterLastExpected,     // the eleventh value: a number or the end of the line
  AfterLastNotAbove,     // the eleventh value is not above `number`, a first picture of the line
  EndExpected,           // more than eleven values
};

struct TableMistake {
  TableMistakeKind kind = TableMistakeKind::Utf16;
  TableFound found = TableFound::Nothing;
  char character = 0;  // TableFound::Character
  std::int64_t number = 0;
  int earlier_line = 0;
};

// A table text with a mistake: where it is (1-based line and column, counted in bytes after a
// byte order mark) and what was expected there. what() reads "line 3, column 7: expected ...".
class TableError : public std::runtime_error {
 public:
  TableError(int line, int column, const TableMistake& mistake);
  int line() const { return line_; }
  int column() const { return column_; }
  // What was expected, without the place or the word "expected" ("':' after the archive,
  // not '0'").
  const std::string& expected() const { return expected_; }
  // The same as a kind and its facts.
  const TableMistake& mistake() const { return mistake_; }

 private:
  int line_;
  int column_;
  std::string expected_;
  TableMistake mistake_;
};

// The pictures of one code's block: [first, end) of archive MonN; no end means the block runs
// to the last picture of the archive.
struct PictureBlock {
  int archive = 0;
  std::int64_t first = 0;
  std::optional<std::int64_t> end;
};

// The code of a picture and its frame inside the code's block.
struct CodeOfPicture {
  int code = 0;
  std::int64_t frame = 0;
};

class CodeTable {
 public:
  // Parses a table text (UTF-8 or GBK); throws TableError.
  static CodeTable Parse(std::string_view text);

  // The block of a code; none when the code is out of range or its slot has no block of its
  // own. (A client shown such a code falls back to the archive's picture 0; Forward does not
  // pretend that the slot has a block.) Slots that share a first picture share one block:
  // each of them gets the same block, which ends at the next higher first picture.
  std::optional<PictureBlock> Forward(int code) const;
  // The code of picture `picture` of archive `archive` and the frame inside its block: the
  // slot with the greatest first picture not above `picture` (of slots sharing that first
  // picture, the highest one). None when the picture lies outside every block, or the
  // archive is outside 1..100.
  std::optional<CodeOfPicture> Reverse(int archive, std::int64_t picture) const;

 private:
  struct Row {
    std::array<std::optional<std::int64_t>, kSlotsPerArchive> first;
    std::optional<std::int64_t> after_last;
  };
  const Row* RowOf(int archive) const;

  std::map<int, Row> rows_;
  std::optional<Row> every_other_;
};

// The tables that ship with Pelorin: "720" (the calculator window's rule, the default),
// "1000" and "classic". Returns none for another name.
std::optional<CodeTable> BuiltinTable(std::string_view name);
std::vector<std::string> BuiltinTableNames();

}  // namespace pelorin::archive
