// The server's monster and item tables: open one, list its records, set one record's value
// (a monster's appearance code Appr, an item's picture index Looks: the only write there is),
// and undo the last change, even after a restart.
//
// Two kinds of table are read, recognised by their content: Paradox 7 (.DB) and SQLite. A
// Paradox table is a monster table when its fields hold Name and Appr, an item table when they
// hold Name and Looks; an SQLite file may hold both tables (Monster and StdItems), so the caller
// names the subject it wants. Every
// write keeps a backup of the whole table beside it and a journal line
// (<table>.pelorin-journal), and changes nothing but the one field. Everything that cannot be
// done throws TableRefused (refusal.h) with nothing written.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server_tables/refusal.h"
#include "server_tables/table_subject.h"

namespace pelorin::server_tables {

class FileOperations;

enum class TableKind { Paradox, Sqlite };

struct TableRecord {
  std::int64_t position = 0;         // Paradox: 1, 2, ... in the table's order; SQLite: rowid
  std::string name;                  // UTF-8 (Paradox names are GBK on disk)
  std::optional<std::int64_t> code;  // the value field (Appr, Looks); none when NULL or unreadable
  // A Paradox number (N) field holding what is no whole number: the value as text ("12.5").
  // Such a record is shown, and a write to it refused (UnreadableValue).
  std::optional<std::string> unreadable_code;
  std::optional<std::int64_t> std_mode;  // items: StdMode, the kind of item, when there is one
};

struct ServerTable {
  std::filesystem::path file;
  TableKind kind = TableKind::Paradox;
  TableSubject subject = TableSubject::Monsters;
  std::vector<TableRecord> records;  // in the table's own order
  std::int64_t highest_code = 0;     // what the code field can hold (32767 for a short)
  // Things the user should know before writing: another program holding a Paradox table
  // open, or lock files of the database engine beside it.
  std::vector<std::string> warnings;
  // Whether another program (a running server) has the Paradox table or its lock files open
  // cannot be seen from here: a write goes ahead, and a window asks the user to confirm this.
  bool open_elsewhere_unseen = false;
};

// One change as the journal records it.
struct FieldChange {
  std::string time;  // UTC, "2026-12-13T11:52:03Z"
  std::int64_t position = 0;
  std::string name;  // UTF-8
  std::optional<std::int64_t> old_code;
  std::optional<std::int64_t> new_code;
  std::filesystem::path backup;  // the copy of the whole table taken before the change
  TableSubject subject = TableSubject::Monsters;  // the table and field it changed
};

// Opens and validates a table, reading it whole. Throws TableRefused: OtherSubject for a table
// of the other subject.
ServerTable OpenServerTable(const std::filesystem::path& file,
                            TableSubject subject = TableSubject::Monsters);

struct SetValueRequest {
  std::int64_t position = 0;
  std::int64_t code = 0;                     // 0 .. highest_code
  std::optional<std::string> expected_name;  // UTF-8: refuse when the record is named otherwise
};

// How long a write waits for another write of ours to the same table before it gives up.
inline constexpr std::chrono::seconds kWaitForAnotherWrite{10};

// Called once when another write of ours holds the table, before this one waits for it (at
// most kWaitForAnotherWrite), so that the caller can say so.
using WaitNotice = std::function<void()>;

// Sets one record's value (Appr or Looks as `subject` says), after a backup; appends the change
// to the journal and returns it. Throws TableRefused, leaving the table as it was. Without a
// subject: the monster table.
FieldChange SetFieldValue(const std::filesystem::path& file, TableSubject subject,
                          const SetValueRequest& request, const WaitNotice& on_wait = {});
FieldChange SetFieldValue(const std::filesystem::path& file, const SetValueRequest& request,
                          const WaitNotice& on_wait = {});

// Restores the journal's last change, of whichever table and field it was (an SQLite file's
// journal holds the changes of both its tables), with a backup first, like any write; removes it
// from the journal and returns it. Throws TableRefused: NothingToUndo when there is none,
// LastChangeOverwritten when its record no longer holds what it wrote.
//
// Every write and undo takes the table's lock first (TABLE.pelorin-lock beside it), so that
// writers of one table take turns, and then settles what an earlier write that stopped
// half-way left. A table reached through a symbolic link is written where the link leads.
FieldChange UndoLastChange(const std::filesystem::path& file, const WaitNotice& on_wait = {});

// The journal's last change that another program overwrote, as the user was shown it (from the
// refusal LastChangeOverwritten): its record and what the record holds now.
struct OverwrittenChange {
  std::int64_t position = 0;
  std::optional<std::int64_t> code_now;  // none: NULL
};

// Undoes the journal's last change although another program wrote its record since: puts the
// change's old code back over what the record holds now, with a backup first like any write,
// and takes the change out of the journal. Only while the last change is still on that record
// and the record (of the same name) still holds `agreed.code_now`; otherwise refuses
// ChangedMeanwhile. Throws TableRefused, like UndoLastChange.
FieldChange RestoreOverwrittenChange(const std::filesystem::path& file,
                                     const OverwrittenChange& agreed,
                                     const WaitNotice& on_wait = {});

// The same, over given file operations and clock (the tests' seam).
FieldChange SetFieldValue(const std::filesystem::path& file, TableSubject subject,
                          const SetValueRequest& request, FileOperations& files,
                          std::chrono::system_clock::time_point now,
                          const WaitNotice& on_wait = {});
FieldChange SetFieldValue(const std::filesystem::path& file, const SetValueRequest& request,
                          FileOperations& files, std::chrono::system_clock::time_point now,
                          const WaitNotice& on_wait = {});
FieldChange UndoLastChange(const std::filesystem::path& file, FileOperations& files,
                           std::chrono::system_clock::time_point now,
                           const WaitNotice& on_wait = {});
FieldChange RestoreOverwrittenChange(const std::filesystem::path& file,
                                     const OverwrittenChange& agreed, FileOperations& files,
                                     std::chrono::system_clock::time_point now,
                                     const WaitNotice& on_wait = {});

// The changes the journal lists, oldest first (none when there is no journal). Throws
// TableRefused (JournalDamaged).
std::vector<FieldChange> JournalChanges(const std::filesystem::path& table);

// Where the journal of a table lives.
std::filesystem::path JournalPath(const std::filesystem::path& table);

}  // namespace pelorin::server_tables
