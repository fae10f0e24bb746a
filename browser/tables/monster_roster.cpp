/*
 * Builds the monster list's rows from the server's records through a code table that maps each
 * code to a picture block, and parses the filter text that the item list shares. A row's look is
 * decided in order: no code, then no block for the code, then what the block's first slot holds.
 * Filtering and sorting return vectors of indices, as on the item side. MonstersOfPicture goes
 * from one picture back to every row whose code leads to the same block. The filter text is
 * trimmed of ASCII and ideographic blanks and matched without regard to ASCII case.
 */
#include "browser/tables/monster_roster.h"

#include <map>
#include <variant>

#include "browser/pictures/go_to.h"
#include "browser/tables/row_order.h"

namespace pelorin::browser {
namespace {

// A one-to-one mapping of slot facts; NoCode and NoBlock are set by BuildRoster, never here.
CodeLook LookOfSlot(SlotFact fact) {
  switch (fact) {
    case SlotFact::Picture:
      return CodeLook::Shown;
    case SlotFact::NoArchive:
      return CodeLook::NoArchive;
    case SlotFact::BeyondSlots:
      return CodeLook::BeyondSlots;
    case SlotFact::Empty:
      return CodeLook::EmptySlot;
    case SlotFact::Damaged:
      return CodeLook::Damaged;
  }
  return CodeLook::Damaged;
}

// Only ASCII letters change; every byte of a multi-byte UTF-8 character is 0x80 or above and
// passes unchanged, so Chinese text stays intact.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

constexpr std::string_view kFullWidthMark = "\xEF\xBC\x83";     // U+FF03
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

// The text without blanks (ASCII or ideographic) at either end.
std::string_view TrimBlanks(std::string_view text) {
  // Repeats until a pass trims nothing at either end, so mixed runs go; e.g. a tab, "#12" and an
  // ideographic space leave "#12". CR and LF are trimmed at the end only.
  for (bool trimmed = true; trimmed && !text.empty();) {
    trimmed = false;
    if (text.front() == ' ' || text.front() == '\t') {
      text.remove_prefix(1);
      trimmed = true;
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
      trimmed = true;
    }
    // The front step may have emptied the text, and back() on an empty view is undefined.
    if (text.empty()) break;
    if (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n') {
      text.remove_suffix(1);
      trimmed = true;
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
      trimmed = true;
    }
  }
  return text;
}

}  // namespace

SlotFact SlotFactOf(const archive::Archive* archive, std::int64_t index) {
  if (archive == nullptr) return SlotFact::NoArchive;
  // Only the slot's header is read here, never its pixels.
  if (index < 0 || index >= archive->SlotCount()) return SlotFact::BeyondSlots;
  switch (archive->Header(index).state) {
    case archive::SlotState::Picture:
      return SlotFact::Picture;
    case archive::SlotState::Empty:
      return SlotFact::Empty;
    case archive::SlotState::Damaged:
      return SlotFact::Damaged;
  }
  return SlotFact::Damaged;
}

bool PictureMissing(CodeLook look) { return look != CodeLook::Shown; }

std::optional<PicturePlace> PlaceOfCode(const archive::CodeTable& table,
                                        std::optional<std::int64_t> code) {
  // A missing code or one outside [0, kCodeCount) has no place; the int cast below is reached only
  // inside that range.
  if (!code || *code < 0 || *code >= archive::kCodeCount) return std::nullopt;
  const std::optional<archive::PictureBlock> block = table.Forward(static_cast<int>(*code));
  if (!block) return std::nullopt;
  return PicturePlace{block->archive, block->first};
}

void SortMonsters(std::vector<std::size_t>& shown, const std::vector<MonsterRow>& rows,
                  MonsterColumn column, bool descending) {
  SortShownRows(
      shown, rows, column == MonsterColumn::Name,
      [column](const MonsterRow& row) {
        // Every column but Code sorts by position; Name is sorted as text through the flag above.
        return column == MonsterColumn::Code ? row.code : std::optional<std::int64_t>(row.position);
      },
      descending);
}

std::vector<MonsterRow> BuildRoster(const std::vector<server_tables::TableRecord>& records,
                                    const archive::CodeTable& table, const SlotLookup& lookup) {
  // A first pass counts records per code so each row can say how many others share it; e.g. three
  // records with code 7 each get others_with_code 2.
  std::map<std::int64_t, int> monsters_per_code;
  for (const server_tables::TableRecord& record : records) {
    if (record.code) ++monsters_per_code[*record.code];
  }
  std::vector<MonsterRow> rows;
  rows.reserve(records.size());
  for (const server_tables::TableRecord& record : records) {
    MonsterRow row;
    row.position = record.position;
    row.name = record.name;
    row.code = record.code;
    row.unreadable_code = record.unreadable_code;
    row.others_with_code = record.code ? monsters_per_code[*record.code] - 1 : 0;
    row.picture = PlaceOfCode(table, record.code);
    // The look is decided in order: no code, then no block for the code, then what the block's
    // first slot holds.
    if (!record.code) {
      row.look = CodeLook::NoCode;
    } else if (!row.picture) {
      row.look = CodeLook::NoBlock;
    } else {
      row.look = LookOfSlot(lookup(row.picture->archive, row.picture->index));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

MonsterFilter ParseMonsterFilter(std::string_view utf8_text) {
  std::string_view text = TrimBlanks(utf8_text);
  MonsterFilter filter;
  // Empty or blank text returns the filter as default-constructed.
  if (text.empty()) return filter;
  // Both the ASCII '#' and the full-width mark begin a code.
  const bool is_code = text.front() == '#' || text.starts_with(kFullWidthMark);
  if (!is_code) {
    filter.kind = MonsterFilter::Kind::Name;
    filter.name_part = AsciiLower(text);
    return filter;
  }
  text.remove_prefix(text.front() == '#' ? 1 : kFullWidthMark.size());
  if (TrimBlanks(text).empty()) return filter;  // the code is still being typed
  // The digits read as the go-to box reads a picture index.
  const GoToRequest digits = ParseGoTo(text);
  if (const auto* index = std::get_if<GoToIndex>(&digits)) {
    filter.kind = MonsterFilter::Kind::Code;
    filter.code = index->index;
  } else {
    // Text after the mark that is no index matches nothing, rather than falling back to a name
    // search.
    filter.kind = MonsterFilter::Kind::NoMatch;
  }
  return filter;
}

bool NameHasPart(std::string_view name, std::string_view lower_part) {
  // Only the name is lowered here; the part is expected lowered already, as ParseMonsterFilter
  // stores it.
  return AsciiLower(name).find(lower_part) != std::string::npos;
}

bool RowMatches(const MonsterRow& row, const MonsterFilter& filter, bool missing_only) {
  if (missing_only && !PictureMissing(row.look)) return false;
  switch (filter.kind) {
    case MonsterFilter::Kind::Everything:
      return true;
    case MonsterFilter::Kind::Name:
      return NameHasPart(row.name, filter.name_part);
    case MonsterFilter::Kind::Code:
      return row.code == filter.code;
    case MonsterFilter::Kind::NoMatch:
      return false;
  }
  return false;
}

std::vector<std::size_t> FilterRoster(const std::vector<MonsterRow>& rows,
                                      const MonsterFilter& filter, bool missing_only) {
  std::vector<std::size_t> passing;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (RowMatches(rows[i], filter, missing_only)) passing.push_back(i);
  }
  return passing;
}

std::vector<std::size_t> MonstersOfPicture(const std::vector<MonsterRow>& rows,
                                           const archive::CodeTable& table, PicturePlace picture) {
  std::vector<std::size_t> wearing;
  // Reverse names the code whose block holds this slot; a picture no code reaches gives an empty
  // list.
  const std::optional<archive::CodeOfPicture> code = table.Reverse(picture.archive, picture.index);
  if (!code) return wearing;
  // Codes whose slots share a first picture share the block: all of them wear the picture.
  const std::optional<PicturePlace> block = PlaceOfCode(table, code->code);
  if (!block) return wearing;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are compared by block place, not by code, so different codes that share a block all
    // count.
    if (rows[i].code && PlaceOfCode(table, rows[i].code) == block) wearing.push_back(i);
  }
  return wearing;
}

std::vector<std::string> NamesOfRows(const std::vector<MonsterRow>& rows,
                                     const std::vector<std::size_t>& indices) {
  std::vector<std::string> names;
  names.reserve(indices.size());
  // at() throws when an index lies outside rows.
  for (std::size_t i : indices) names.push_back(rows.at(i).name);
  return names;
}

}  // namespace pelorin::browser
