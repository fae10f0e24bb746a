// What a write stopped half-way (a kill, a power cut, a full disk) leaves beside a table, found
// and settled by the next write or undo before it does anything else, under the table's lock:
// temporary files removed, a journal line still marked confirmed or taken out by what the
// table's field holds, half-made backups removed, and a missing table named with the files
// that can be put back.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "server_tables/file_operations.h"
#include "server_tables/journal.h"

namespace pelorin::server_tables::detail {

// What a marked line becomes, from the code its record holds now (none when NULL or when the
// record is gone: `record_found`).
enum class Settlement {
  Confirm,  // the change (or its undoing) happened: the line loses its mark (or goes)
  Discard,  // it did not happen: the line goes (or loses its mark)
  Unknown,  // the field holds neither code: another program wrote it
};
Settlement SettleMark(const journal::Line& line, bool record_found,
                      const std::optional<std::int64_t>& code_now);

// The files beside `table` that a stopped write of ours left: temporary tables, backups in the
// making and a journal's new text; and backups that are not whole (empty, or with SQLite's
// journal of a copy cut short beside them). Backups named in the journal are never among them.
std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& table,
                                             const std::vector<std::filesystem::path>& beside,
                                             const std::vector<journal::Line>& journal);

// Settles whatever a stopped write left; refuses (Interrupted) what only the user can mend,
// saying which file to put back or what to check.
void RecoverInterruptedWrite(const std::filesystem::path& table, FileOperations& files);

}  // namespace pelorin::server_tables::detail
