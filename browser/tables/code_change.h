// "设为此怪物的外观": the change the confirmation shows, built from the selected monster and the
// selected picture, or the reason the button does not offer it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "archive/code_table.h"
#include "browser/tables/monster_roster.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

struct CodeChangeProposal {
  std::int64_t position = 0;
  std::string name;                      // UTF-8
  std::optional<std::int64_t> old_code;  // none: NULL
  int new_code = 0;
  std::string table_name;                   // the code table both pictures are found with
  std::optional<PicturePlace> old_picture;  // the first picture of the old code's block, if any
  CodeLook old_look = CodeLook::NoCode;     // whether that picture is there
  PicturePlace new_picture;                 // the first picture of the new code's block
  // Whether a running server may have the table open cannot be seen from here: the
  // confirmation says so.
  bool open_elsewhere_unseen = false;
  friend bool operator==(const CodeChangeProposal&, const CodeChangeProposal&) = default;
};

enum class NoProposal {
  NoMonster,           // no monster is selected
  NoPicture,           // no picture is selected
  PictureWithoutCode,  // the picture lies outside every block of the code table
  CodeDoesNotFit,      // the code is larger than the table's code field can hold
  SameCode,            // the monster has that code already
  CodeUnreadable,      // the monster's code is no whole number: the table is mended elsewhere
};

// The change for `monster` to wear the code of `picture` under the code table `table` (named
// `table_name`); `highest_code` is what the monster table's code field holds.
std::variant<CodeChangeProposal, NoProposal> ProposeCodeChange(const MonsterRow* monster,
                                                               std::optional<PicturePlace> picture,
                                                               const archive::CodeTable& table,
                                                               const std::string& table_name,
                                                               std::int64_t highest_code);

// What the monster table is asked to write: the record must still be named as shown.
server_tables::SetValueRequest RequestOf(const CodeChangeProposal& proposal);

}  // namespace pelorin::browser
