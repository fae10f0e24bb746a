// Why a monster or item table cannot be read or changed: a kind a window can put in its own words,
// the facts that go with it, and the command line's English line built from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "server_tables/table_subject.h"

namespace pelorin::server_tables {

enum class RefusalKind {
  CannotRead,        // the file cannot be opened or read (detail: the system's words)
  UnsupportedKind,   // not a Paradox or SQLite table (detail: what it is, when known)
  Damaged,           // the table's structure is not sound (detail: what is wrong)
  NoSuchRecord,      // position: no record there
  NameDiffers,       // position, expected_name, actual_name
  CodeOutOfRange,    // code, low, high: the value does not fit the field
  SameCode,          // position, actual_name, code: the record holds that code already
  ReadOnly,          // file: the table or its folder cannot be written
  Locked,            // file: another program holds the table or a lock file (detail: which)
  IndexOnCode,       // file: an index on the code field would go stale (detail: its file)
  ChangedMeanwhile,  // another program changed the table while it was being written
  WriteFailed,       // a step of the write failed (detail: which and why); the table is as it was
  JournalFailed,     // the change was made but the journal could not record it (detail)
  NothingToUndo,     // the journal holds no change that is still in place
  JournalDamaged,    // the journal cannot be read (detail: which line)
  Busy,              // another write of ours to the same table did not end in time (detail)
  LastChangeOverwritten,  // undo: the journal's last change is no longer in the table
                          // (detail: the change and what the record holds now; position,
                          // expected_name: the change's record, actual_name: its name now,
                          // empty when it is gone; code: what the change wrote, old_code:
                          // what it replaced, code_now: what the record holds now)
  Interrupted,            // a write cut short left what only the user can mend (detail: what to do)
  OtherSubject,           // wanted, found: the table is of the other subject (an item table
                          // opened as a monster table, or the other way round)
  UnreadableValue,        // position, actual_name: the record's value is no whole number
                          // (detail: the value as text), which a write would lose
  NoTable,                // wanted: a database without a usable table of that subject
                          // (detail: the names of the tables it has, ", " between them)
};

// What a write that was cut short left for the user to mend (Interrupted).
enum class Leftover {
  Unknown,
  TableMissing,   // the table is gone: `put_back` is the file to rename to it (the changed table
                  // a write had finished, else the newest backup; empty when there is neither),
                  // `backup` the table before that change, when the changed table is there too
  JournalMarked,  // the journal's last change (position, expected_name, code, old_code) is marked
                  // by a write that stopped and the record holds neither value (code_now, or
                  // actual_name empty when it is gone); `backup` holds the table before it
  HotJournal,     // SQLite's rollback journal `put_back`, which only a writer can roll back
};

// UnsupportedKind's detail for a Microsoft Access database.
inline constexpr const char* kAccessDatabase = "an Access database";

struct Refusal {
  RefusalKind kind = RefusalKind::Damaged;
  std::filesystem::path file;  // the table, or the file the refusal is about
  std::string detail;          // English, one line, may be empty
  std::int64_t position = 0;
  std::string expected_name;  // UTF-8
  std::string actual_name;    // UTF-8
  std::int64_t code = 0;
  std::int64_t low = 0;
  std::int64_t high = 0;
  std::optional<std::int64_t> old_code;          // none: NULL
  std::optional<std::int64_t> code_now;          // none: NULL, or no such record
  TableSubject wanted = TableSubject::Monsters;  // OtherSubject: what was asked for
  TableSubject found = TableSubject::Monsters;   // OtherSubject: what the table is
  std::filesystem::path held;  // Locked: the database engine's lock file held open (empty
                               // when the table itself is); IndexOnCode: the index's file
                               // (empty when the primary key holds the field)
  Leftover leftover = Leftover::Unknown;  // Interrupted
  std::filesystem::path put_back;         // Interrupted: see Leftover
  std::filesystem::path backup;           // Interrupted: see Leftover

  // One English line that names the file ("Monster.DB: record 7 is named ..., not ...").
  std::string Message() const;
};

// Thrown by every operation of the library that cannot do what it was asked; nothing was
// written (except where the kind says otherwise: JournalFailed).
class TableRefused : public std::runtime_error {
 public:
  explicit TableRefused(Refusal refusal);
  const Refusal& refusal() const { return refusal_; }

 private:
  Refusal refusal_;
};

// Shorthand for the common case of a kind, a file and a detail.
[[noreturn]] void Refuse(RefusalKind kind, const std::filesystem::path& file,
                         std::string detail = {});

}  // namespace pelorin::server_tables
