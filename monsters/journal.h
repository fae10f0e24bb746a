// The journal beside a table: a text file, a line per change made, so that the last change
// can be undone after the program was closed. Lines are tab-separated:
//   TIME  POSITION  NAME  OLD  NEW  BACKUP
// (UTC time, the name in UTF-8 with tabs, line ends and backslashes escaped, an empty code for
// NULL, and the backup's file name in the table's folder). Lines starting with '#' are notes.
// A change is appended as one line with its line end; text after the last line end is what an
// append cut short left (a power cut, a full disk) and is no line: the change it began to
// record is not trusted, and the next append replaces it.
#pragma once

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "monsters/monster_table.h"

namespace pelorin::monsters::journal {

// A line of the journal that cannot be read; what() names the line.
class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The note at the top of a new journal.
std::string Heading(const std::filesystem::path& table);

std::string FormatLine(const CodeChange& change);

// The text up to and with its last line end: what remains once a cut-short append is dropped.
std::string_view CompleteLines(std::string_view text);

// Every change of a journal's complete lines, oldest first; backups are placed in `folder`.
std::vector<CodeChange> Parse(std::string_view text, const std::filesystem::path& folder);

// The journal's complete lines without the change on line `index` of the ones Parse returned.
std::string WithoutChange(std::string_view text, std::size_t index);

// "2026-12-13T11:52:03Z"
std::string UtcTime(const std::tm& utc);

// The name of a table's backup taken at local time `local`: "Monster.DB.20261213-115203.bak",
// and for the second and later attempt in the same second "Monster.DB.20261213-115203-2.bak".
std::string BackupName(const std::filesystem::path& table, const std::tm& local, int attempt);

}  // namespace pelorin::monsters::journal
