// Code tables: the text parser and the two lookups.
#include "archive/code_table.h"

#include <algorithm>
#include <span>

// The built-in tables' texts, embedded from tables/*.txt at build time.
namespace pelorin {
std::span<const unsigned char> Table720Text();
std::span<const unsigned char> Table1000Text();
std::span<const unsigned char> TableClassicText();
}  // namespace pelorin

namespace pelorin::archive {
namespace {

constexpr int kLastArchive = kCodeCount / kSlotsPerArchive;  // Mon100 holds codes 990..999
constexpr std::int64_t kLargestPicture = 2147483647;         // archives count in int32

// Reads one line of a table text. Columns count bytes from 1; a line holds only ASCII outside
// its comment, so a byte is a character wherever a mistake can be.
class LineReader {
 public:
  LineReader(std::string_view line, int line_number) : line_(line), line_number_(line_number) {}

  void SkipBlanks() {
    while (AtBlank()) ++pos_;
  }
  // True at the end of the line or at the start of its comment.
  bool AtEnd() const { return pos_ >= line_.size() || line_[pos_] == '#'; }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
  bool IsDigit() const { return !AtEnd() && line_[pos_] >= '0' && line_[pos_] <= '9'; }
  void Advance() { ++pos_; }
  int Column() const { return static_cast<int>(pos_) + 1; }

  [[noreturn]] void Fail(TableMistake mistake) const {
    throw TableError(line_number_, Column(), mistake);
  }
  [[noreturn]] void FailAt(int column, TableMistake mistake) const {
    throw TableError(line_number_, column, mistake);
  }
  // A mistake at the reading position, saying what stands there.
  [[noreturn]] void FailFound(TableMistakeKind kind) const {
    TableMistake mistake{kind};
    if (AtEnd()) {
      mistake.found = TableFound::EndOfLine;
    } else if (const auto c = static_cast<unsigned char>(line_[pos_]); c >= 0x80) {
      mistake.found = TableFound::NonAscii;
    } else if (c < 0x20 || c == 0x7F) {
      mistake.found = TableFound::ControlCharacter;
    } else {
      mistake.found = TableFound::Character;
      mistake.character = line_[pos_];
    }
    Fail(mistake);
  }

  // A run of digits at most `largest`; the caller has checked that one digit is there.
  std::int64_t Number(std::int64_t largest, TableMistake what) {
    int start = Column();
    std::int64_t value = 0;
    while (IsDigit()) {
      value = value * 10 + (line_[pos_] - '0');
      if (value > largest) FailAt(start, what);
      ++pos_;
    }
    return value;
  }

  // A value ends at a blank, a comment or the end of the line.
  bool AtValueEnd() const { return AtEnd() || AtBlank(); }

 private:
  // Blanks are spaces and tabs; a carriage return before the line end counts as one.
  bool AtBlank() const {
    return pos_ < line_.size() &&
           (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r');
  }

  std::string_view line_;
  int line_number_;
  std::size_t pos_ = 0;
};

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Mark)) return text.substr(kUtf8Mark.size());
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    throw TableError(1, 1, TableMistake{TableMistakeKind::Utf16});
  }
  return text;
}

// What stands where the mistake is, for the English message.
std::string FoundText(const TableMistake& mistake) {
  switch (mistake.found) {
    case TableFound::EndOfLine:
      return "the end of the line";
    case TableFound::NonAscii:
      return "a non-ASCII character (only a comment may hold one)";
    case TableFound::ControlCharacter:
      return "a control character";
    case TableFound::Character:
      return std::string("'") + mistake.character + "'";
    case TableFound::Nothing:
      break;
  }
  return "";
}

std::string ExpectedText(const TableMistake& m) {
  const std::string not_found = ", not " + FoundText(m);
  switch (m.kind) {
    case TableMistakeKind::Utf16:
      return "UTF-8 or GBK text (this is UTF-16)";
    case TableMistakeKind::ArchiveExpected:
      return "an archive number from 1 to 100 or '*'" + not_found;
    case TableMistakeKind::ArchiveOutOfRange:
      return "an archive number from 1 to 100 or '*'";
    case TableMistakeKind::ArchiveListedTwice:
      return "an archive not listed before (" +
             (m.number == 0 ? std::string("'*'") : "archive " + std::to_string(m.number)) +
             " is on line " + std::to_string(m.earlier_line) + ")";
    case TableMistakeKind::ColonExpected:
      return "':' after the archive" + not_found;
    case TableMistakeKind::FirstPictureExpected:
      return "a first picture (a number), '-' or the end of the line" + not_found;
    case TableMistakeKind::PictureTooLarge:
      return "a picture number up to 2147483647";
    case TableMistakeKind::BlankExpected:
      return "a blank after a value" + not_found;
    case TableMistakeKind::AfterLastExpected:
      return "the first picture after the last block (a number) or the end of the line";
    case TableMistakeKind::AfterLastNotAbove:
      return "a first picture after the last block above every first picture of the line (" +
             std::to_string(m.number) + ")";
    case TableMistakeKind::EndExpected:
      return "the end of the line after eleven numbers";
  }
  return "";
}

}  // namespace

TableError::TableError(int line, int column, const TableMistake& mistake)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": expected " + ExpectedText(mistake)),
      line_(line),
      column_(column),
      expected_(ExpectedText(mistake)),
      mistake_(mistake) {}

namespace {

// The archive at the start of a line: a number from 1 to 100, or 0 for `*`.
int ReadArchive(LineReader& reader) {
  const TableMistake out_of_range{TableMistakeKind::ArchiveOutOfRange};
  if (reader.Peek() == '*') {
    reader.Advance();
    return 0;
  }
  if (!reader.IsDigit()) reader.FailFound(TableMistakeKind::ArchiveExpected);
  int column = reader.Column();
  int archive = static_cast<int>(reader.Number(kLastArchive, out_of_range));
  if (archive == 0) reader.FailAt(column, out_of_range);
  return archive;
}

struct ParsedRow {
  std::array<std::optional<std::int64_t>, kSlotsPerArchive> first;
  std::optional<std::int64_t> after_last;
};

// After the colon: up to ten first pictures (`-` for none), then optionally the first picture
// after the last block.
ParsedRow ReadRow(LineReader& reader) {
  const TableMistake too_large{TableMistakeKind::PictureTooLarge};
  ParsedRow row;
  int slot = 0;
  for (reader.SkipBlanks(); !reader.AtEnd(); reader.SkipBlanks()) {
    int column = reader.Column();
    if (slot == kSlotsPerArchive) {
      if (!reader.IsDigit()) {
        reader.Fail(TableMistake{TableMistakeKind::AfterLastExpected});
      }
      row.after_last = reader.Number(kLargestPicture, too_large);
      for (const auto& first : row.first) {
        if (first && *first >= *row.after_last) {
          TableMistake not_above{TableMistakeKind::AfterLastNotAbove};
          not_above.number = *first;
          reader.FailAt(column, not_above);
        }
      }
    } else if (reader.Peek() == '-') {
      reader.Advance();
    } else if (reader.IsDigit()) {
      row.first[slot] = reader.Number(kLargestPicture, too_large);
    } else {
      reader.FailFound(TableMistakeKind::FirstPictureExpected);
    }
    if (!reader.AtValueEnd()) reader.FailFound(TableMistakeKind::BlankExpected);
    if (++slot > kSlotsPerArchive) {
      reader.SkipBlanks();
      if (!reader.AtEnd()) reader.Fail(TableMistake{TableMistakeKind::EndExpected});
    }
  }
  return row;
}

}  // namespace

CodeTable CodeTable::Parse(std::string_view text) {
  text = WithoutByteOrderMark(text);
  CodeTable table;
  std::map<int, int> listed_on_line;  // archive (0 for `*`) -> line
  for (int line_number = 1; line_number == 1 || !text.empty(); ++line_number) {
    std::size_t end = text.find('\n');
    LineReader reader(text.substr(0, end), line_number);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    reader.SkipBlanks();
    if (reader.AtEnd()) continue;  // a blank line or a comment
    int archive_column = reader.Column();
    int archive = ReadArchive(reader);
    if (auto [where, added] = listed_on_line.emplace(archive, line_number); !added) {
      TableMistake twice{TableMistakeKind::ArchiveListedTwice};
      twice.number = archive;
      twice.earlier_line = where->second;
      reader.FailAt(archive_column, twice);
    }
    reader.SkipBlanks();
    if (reader.Peek() != ':') reader.FailFound(TableMistakeKind::ColonExpected);
    reader.Advance();

    ParsedRow parsed = ReadRow(reader);
    Row row{parsed.first, parsed.after_last};
    if (archive == 0) {
      table.every_other_ = row;
    } else {
      table.rows_[archive] = row;
    }
  }
  return table;
}

const CodeTable::Row* CodeTable::RowOf(int archive) const {
  if (archive < 1 || archive > kLastArchive) return nullptr;
  auto found = rows_.find(archive);
  if (found != rows_.end()) return &found->second;
  return every_other_ ? &*every_other_ : nullptr;
}

std::optional<PictureBlock> CodeTable::Forward(int code) const {
  if (code < 0 || code >= kCodeCount) return std::nullopt;
  int archive = code / kSlotsPerArchive + 1;
  const Row* row = RowOf(archive);
  if (row == nullptr || !row->first[code % kSlotsPerArchive]) return std::nullopt;

  PictureBlock block{archive, *row->first[code % kSlotsPerArchive], row->after_last};
  // The block ends where the next higher first picture of the archive begins.
  for (const auto& other : row->first) {
    if (other && *other > block.first && (!block.end || *other < *block.end)) block.end = *other;
  }
  return block;
}

std::optional<CodeOfPicture> CodeTable::Reverse(int archive, std::int64_t picture) const {
  const Row* row = RowOf(archive);
  if (row == nullptr || picture < 0) return std::nullopt;
  if (row->after_last && picture >= *row->after_last) return std::nullopt;

  std::optional<int> best;
  for (int slot = 0; slot < kSlotsPerArchive; ++slot) {
    const auto& first = row->first[slot];
    if (first && *first <= picture && (!best || *first >= *row->first[*best])) best = slot;
  }
  if (!best) return std::nullopt;
  return CodeOfPicture{(archive - 1) * kSlotsPerArchive + *best, picture - *row->first[*best]};
}

std::optional<CodeTable> BuiltinTable(std::string_view name) {
  auto parsed = [](std::span<const unsigned char> bytes) {
    return CodeTable::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  // Parsed once each; the texts are part of the program and tested to parse.
  static const CodeTable table720 = parsed(Table720Text());
  static const CodeTable table1000 = parsed(Table1000Text());
  static const CodeTable classic = parsed(TableClassicText());
  if (name == "720") return table720;
  if (name == "1000") return table1000;
  if (name == "classic") return classic;
  return std::nullopt;
}

std::vector<std::string> BuiltinTableNames() { return {"720", "1000", "classic"}; }

}  // namespace pelorin::archive
