// The two kinds of table behind the public functions: recognising a kind by its content, and
// each kind's reading and writing of one field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "server_tables/server_table.h"
#include "server_tables/write_steps.h"

namespace pelorin::server_tables::detail {

// The kind of a table from its first bytes; refuses (UnsupportedKind) anything else, saying
// what it is when it is known (an Access database).
TableKind RecogniseKind(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The table of `subject`; refuses (OtherSubject) a table of the other one.
ServerTable ReadParadoxTable(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                             TableSubject subject, FileOperations& files);
// `bytes` is the table as just read; the write checks, before it puts the new table in place,
// that the table on the disk still holds them.
// The journal records the change as `journal` says, before the table changes.
FieldChange WriteParadoxCode(const std::filesystem::path& file, std::vector<std::uint8_t> bytes,
                             const FieldWrite& write, FileOperations& files, const Moment& moment,
                             JournalPlan& journal);

// Opened for writing when the table may be written, so that SQLite rolls back a transaction a
// stopped writer left (a hot journal beside it).
ServerTable ReadSqliteTable(const std::filesystem::path& file, TableSubject subject,
                            FileOperations& files);
FieldChange WriteSqliteCode(const std::filesystem::path& file, const FieldWrite& write,
                            FileOperations& files, const Moment& moment, JournalPlan& journal);

// The table of `subject`, of either kind, read through `files`.
ServerTable ReadTableWith(const std::filesystem::path& file, TableSubject subject,
                          FileOperations& files);

}  // namespace pelorin::server_tables::detail
