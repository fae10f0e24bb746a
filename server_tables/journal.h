// The journal beside a table: a text file, a line per change made, so that the last change
// can be undone after the program was closed. Lines are tab-separated:
//   TIME  POSITION  NAME  OLD  NEW  BACKUP  [TABLE  FIELD]
// (UTC time, the name in UTF-8 with tabs, line ends and backslashes escaped, an empty code for
// NULL, and the backup's file name in the table's folder). TABLE and FIELD say what changed
// ("StdItems", "Looks"); a line without them is a change of the monster table's Appr, which is
// how such a change is written still, so that a journal of monster changes reads the same to an
// earlier version of the program (which refuses a journal with item changes as damaged rather
// than take one for a monster's). Lines starting with '#' are notes.
// A change is appended as one line with its line end; text after the last line end is what an
// append cut short left (a power cut, a full disk) and is no line: the change it began to
// record is not trusted, and the next append replaces it.
//
// A line is written before the table changes, with a last column "pending"; once the table
// holds the change the line is written again without it. Undo marks the line "undoing" before
// it restores the old code, and takes the line out after. A mark found later is what a write
// cut short left: the table's field says whether the change (or its undoing) happened.
#pragma once

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server_tables/server_table.h"

namespace pelorin::server_tables::journal {

// A line of the journal that cannot be read; what() names the line.
class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Mark { None, Pending, Undoing };

struct Line {
  FieldChange change;
  Mark mark = Mark::None;
};

// The note at the top of a new journal.
std::string Heading(const std::filesystem::path& table);

std::string FormatLine(const FieldChange& change, Mark mark = Mark::None);

// The text up to and with its last line end: what remains once a cut-short append is dropped.
std::string_view CompleteLines(std::string_view text);

// Every change of a journal's complete lines, oldest first; backups are placed in `folder`.
std::vector<Line> Parse(std::string_view text, const std::filesystem::path& folder);

// The journal's complete lines with the change on line `index` of the ones Parse returned
// replaced by `line` (a whole line with its end), or taken out when `line` is empty.
std::string WithChangeLine(std::string_view text, std::size_t index, std::string_view line);

// "2026-12-13T11:52:03Z"
std::string UtcTime(const std::tm& utc);

// The name of a table's backup taken at local time `local`: "Monster.DB.20261213-115203.bak",
// and for the second and later attempt in the same second "Monster.DB.20261213-115203-2.bak".
std::string BackupName(const std::filesystem::path& table, const std::tm& local, int attempt);

}  // namespace pelorin::server_tables::journal
