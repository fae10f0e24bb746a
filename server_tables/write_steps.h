// Steps that every write shares, whatever the kind of table: the rules a request must meet,
// the backup, the journal, the time.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server_tables/file_operations.h"
#include "server_tables/journal.h"
#include "server_tables/server_table.h"

namespace pelorin::server_tables::detail {

// One field to write: a new code from the caller, or an old one restored by undo.
struct FieldWrite {
  TableSubject subject = TableSubject::Monsters;  // which table's value field
  std::int64_t position = 0;
  std::optional<std::int64_t> value;
  std::optional<std::string> expected_name;
  // Undo restores a code that was there before, which need not fit the caller's range; it
  // requires the field to hold what the change put there.
  bool restoring = false;
  std::optional<std::int64_t> expected_current;
};

// Refuses a write that breaks a rule: another name, a value that is no whole number now, a code
// out of range, the same code, or (restoring) a field that no longer holds what is expected.
void CheckWrite(const std::filesystem::path& table, const TableRecord& record,
                const FieldWrite& write, std::int64_t highest_code);

// Refuses a table that is read-only.
void CheckWritable(const std::filesystem::path& table, FileOperations& files);

struct Moment {
  std::string utc;  // for the journal
  std::tm local{};  // for the backup's name
};
Moment MomentOf(std::chrono::system_clock::time_point now);

// The files in the folder of `table` (its own name among them); none when it cannot be read.
std::vector<std::filesystem::path> FilesBeside(const std::filesystem::path& table);

// How long a file must stay open elsewhere to count as kept open (by a server), rather than
// glimpsed by a program or a window that merely reads it.
inline constexpr std::chrono::milliseconds kKeptOpen{500};

// Whether another process keeps `file` open: asked again until kKeptOpen has passed while it
// is, so that a passing read (another writer's look at the table before it waits for the
// lock, say) is not taken for a server. None where it cannot be seen.
std::optional<bool> KeptOpenByAnother(const std::filesystem::path& file, FileOperations& files);

// The file a link names (a link to a link too); `file` itself when it is no link.
std::filesystem::path RealTable(const std::filesystem::path& file);

// How long a write waits for another write of ours to the same table before it gives up.
inline constexpr std::chrono::milliseconds kLockWait = kWaitForAnotherWrite;

// The lock file every writer of a table takes first: TABLE.pelorin-lock beside it.
std::filesystem::path LockPath(const std::filesystem::path& table);

// Takes the table's lock, calling `on_wait` (when given) once before it waits for another write
// that holds it; refuses (Busy) when that write holds it for longer than kLockWait, or when the
// lock file cannot be made (ReadOnly, CannotRead).
std::unique_ptr<HeldLock> LockTable(const std::filesystem::path& table, FileOperations& files,
                                    const std::function<void()>& on_wait = {});

// A temporary file of this process beside the table: TABLE.pelorin-WHAT.PID. Only a holder of
// the table's lock makes one, and a later holder removes what a stopped one left.
std::filesystem::path TemporaryPath(const std::filesystem::path& table, const char* what);
inline constexpr const char* kNewTable = "new";
inline constexpr const char* kBackupInTheMaking = "backup";

// Gives the whole, flushed backup `made` (a temporary file) a backup's name that no earlier
// backup has, and returns it; refuses (WriteFailed) when it cannot.
std::filesystem::path PlaceBackup(const std::filesystem::path& table,
                                  const std::filesystem::path& made, const Moment& moment,
                                  FileOperations& files);

// The journal's lines, oldest first, and its text (empty when there is no journal yet).
struct JournalContents {
  std::string text;
  std::vector<journal::Line> lines;
};
// Refuses (JournalDamaged) a journal that cannot be read.
JournalContents ReadJournal(const std::filesystem::path& table, FileOperations& files);

// Writes the journal's new text in one step. Returns why it could not, or none.
std::optional<std::string> WriteJournal(const std::filesystem::path& table, const std::string& text,
                                        FileOperations& files);

// The journal's part in a write: the change recorded as about to happen before the table
// changes, the record finished after, and the journal as it was when the write is refused
// before the table changed.
class JournalPlan {
 public:
  // A new change, added at the end.
  static JournalPlan ForChange(const std::filesystem::path& table, const JournalContents& now);
  // The undoing of the change on line `index`. When another program wrote the record since,
  // `overwritten` is the code it holds: the line is marked with that code as the change's new
  // one, so that a write stopped half-way is settled by the field like any other (the line
  // then stays, unmarked, as "old -> overwritten", which is what the table holds).
  static JournalPlan ForUndo(const std::filesystem::path& table, const JournalContents& now,
                             std::size_t index,
                             std::optional<std::optional<std::int64_t>> overwritten = {});

  // Records `change` (a new change) or the undoing as about to happen, flushed; refuses
  // (WriteFailed) when it cannot, leaving the journal as it was.
  void Before(const FieldChange& change, FileOperations& files);
  // Finishes the record once the table holds the change. Returns why it could not, or none.
  std::optional<std::string> After(FileOperations& files);
  // The journal as it was before Before, when the table did not change.
  void TakeBack(FileOperations& files);
  bool is_undo() const { return undo_; }

 private:
  std::filesystem::path table_;
  std::string old_text_;
  bool undo_ = false;
  std::size_t index_ = 0;
  FieldChange recorded_;
  bool written_ = false;
};

}  // namespace pelorin::server_tables::detail
