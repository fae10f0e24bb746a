// The monster list beside the pictures: each monster of the server's table with the picture its
// code shows under the chosen code table, the filter over that list, and the way from a picture
// back to the monsters that wear it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "archive/code_table.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

// A picture of the open Data folder: archive MonN and a slot of it.
struct PicturePlace {
  int archive = 0;
  std::int64_t index = 0;
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// What the Data folder holds at one place.
enum class SlotFact {
  Picture,      // a picture is there
  NoArchive,    // archive MonN is not in the folder, or cannot be read
  BeyondSlots,  // the archive has fewer slots
  Empty,        // the slot holds no picture
  Damaged,      // the slot's picture cannot be read
};

// Answers "what is at slot I of archive MonN" for the open Data folder.
using SlotLookup = std::function<SlotFact(int archive, std::int64_t index)>;

// The fact for one slot of an archive that is open (null: the archive is missing), from its
// record header only.
SlotFact SlotFactOf(const archive::Archive* archive, std::int64_t index);

// What a monster's code shows.
enum class CodeLook {
  Shown,        // the first picture of the code's block is there
  NoCode,       // the code is NULL
  NoBlock,      // the code table gives the code no block (or the code is out of its range)
  NoArchive,    // the block's archive is not in the Data folder
  BeyondSlots,  // the block's first picture lies past the archive's last slot
  EmptySlot,    // that slot holds no picture
  Damaged,      // that picture is damaged
};

// True for a code that shows no picture: the monster is invisible or broken in the game.
bool PictureMissing(CodeLook look);

// The first picture of a code's block under `table`; none for a code without a block.
std::optional<PicturePlace> PlaceOfCode(const archive::CodeTable& table,
                                        std::optional<std::int64_t> code);

struct MonsterRow {
  std::int64_t position = 0;
  std::string name;                            // UTF-8
  std::optional<std::int64_t> code;            // none: NULL or unreadable
  std::optional<std::string> unreadable_code;  // a code that is no whole number, as text
  int others_with_code = 0;             // how many other monsters of the table share the code
  std::optional<PicturePlace> picture;  // the first picture of the code's block, when it has one
  CodeLook look = CodeLook::NoCode;
  bool SharesCode() const { return others_with_code > 0; }
  friend bool operator==(const MonsterRow&, const MonsterRow&) = default;
};

// The list's columns a user sorts by.
enum class MonsterColumn { Position, Name, Code };
// `shown` (indices into `rows`) ordered by a column, ascending or descending; equal values keep
// the table's order, and a NULL code comes last either way.
void SortMonsters(std::vector<std::size_t>& shown, const std::vector<MonsterRow>& rows,
                  MonsterColumn column, bool descending);

// One row per record, in the table's order.
std::vector<MonsterRow> BuildRoster(const std::vector<server_tables::TableRecord>& records,
                                    const archive::CodeTable& table, const SlotLookup& lookup);

// The text of the filter box: part of a name, or "#176" for a code ("＃" and full-width digits
// as well). A mark without digits yet ("#") filters nothing; a mark followed by anything but
// digits matches no monster.
struct MonsterFilter {
  enum class Kind { Everything, Name, Code, NoMatch };
  Kind kind = Kind::Everything;
  std::string name_part;  // Kind::Name: ASCII letters in lower case, other bytes as typed
  std::int64_t code = 0;  // Kind::Code
  friend bool operator==(const MonsterFilter&, const MonsterFilter&) = default;
};
MonsterFilter ParseMonsterFilter(std::string_view utf8_text);

// Whether `name` holds `lower_part` (a filter's name part), ignoring the case of ASCII letters.
bool NameHasPart(std::string_view name, std::string_view lower_part);

// Whether a row passes the filter (names compare ignoring the case of ASCII letters only), and
// with `missing_only` only when its code shows no picture.
bool RowMatches(const MonsterRow& row, const MonsterFilter& filter, bool missing_only);
// The indices into `rows` of the rows that pass, in order.
std::vector<std::size_t> FilterRoster(const std::vector<MonsterRow>& rows,
                                      const MonsterFilter& filter, bool missing_only);

// The indices into `rows` of the monsters that wear `picture` under `table`: those whose code's
// block holds it (codes whose slots share a block all count); empty when the picture lies
// outside every block.
std::vector<std::size_t> MonstersOfPicture(const std::vector<MonsterRow>& rows,
                                           const archive::CodeTable& table, PicturePlace picture);

// The names of those rows, in order (for the list of monsters that wear a picture).
std::vector<std::string> NamesOfRows(const std::vector<MonsterRow>& rows,
                                     const std::vector<std::size_t>& indices);

}  // namespace pelorin::browser
