// Opening a monster or item table, setting a value and undoing the last change, whatever the
// kind of table.
#include "server_tables/server_table.h"

#include <algorithm>
#include <cstring>

#include "server_tables/journal.h"
#include "server_tables/paradox_format.h"
#include "server_tables/recovery.h"
#include "server_tables/table_kinds.h"

namespace pelorin::server_tables {
namespace {

namespace fs = std::filesystem;
using detail::FieldWrite;

// Reads the whole file through `files`. A failed read refuses CannotRead with the system's error
// text, so a caller never gets an empty result in place of a failure.
std::vector<std::uint8_t> ReadTableBytes(const fs::path& file, FileOperations& files) {
  std::string error;
  auto bytes = files.Read(file, error);
  if (!bytes) Refuse(RefusalKind::CannotRead, file, error);
  return std::move(*bytes);
}

// Reads the bytes only to tell the kind. The Paradox writer is handed those bytes, while the
// SQLite writer opens the file itself. The clock is turned into one moment for the whole write.
FieldChange Write(const fs::path& file, const FieldWrite& write, FileOperations& files,
                  std::chrono::system_clock::time_point now, detail::JournalPlan& journal) {
  std::vector<std::uint8_t> bytes = ReadTableBytes(file, files);
  const detail::Moment moment = detail::MomentOf(now);
  // RecogniseKind refuses every kind but these two, so falling through here means SQLite.
  if (detail::RecogniseKind(file, bytes) == TableKind::Paradox) {
    return detail::WriteParadoxCode(file, std::move(bytes), write, files, moment, journal);
  }
  return detail::WriteSqliteCode(file, write, files, moment, journal);
}

// Text for a value that may be NULL: 42 gives "42", and none gives "none".
std::string CodeText(const std::optional<std::int64_t>& code) {
  return code ? std::to_string(*code) : std::string("none");
}

// Checks the length before comparing, so a short file gives false instead of a read past its end.
// For example, "Standard Jet DB" at 4 needs at least 19 bytes.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t size = std::strlen(text);
  return bytes.size() >= at + size && std::memcmp(bytes.data() + at, text, size) == 0;
}

// Undoes the journal's last change. Only the last change is undone, and only while the table
// still holds it (or, `agreed` given, holds the code the user agreed to replace): undoing an
// earlier one instead would take the table somewhere no one ever saw.
FieldChange Undo(const fs::path& file, FileOperations& files,
                 std::chrono::system_clock::time_point now, const WaitNotice& on_wait,
                 const OverwrittenChange* agreed) {
  // The steps run in a fixed order: resolve the link, take the lock, settle any write that stopped
  // half-way, and only then read the journal. Reading the journal last means it is read as the
  // settled table stands.
  const fs::path table = detail::RealTable(file);
  const auto lock = detail::LockTable(table, files, on_wait);
  detail::RecoverInterruptedWrite(table, files);
  const detail::JournalContents journal = detail::ReadJournal(table, files);
  // An empty journal, including one that does not exist, has nothing to undo.
  if (journal.lines.empty()) Refuse(RefusalKind::NothingToUndo, table);
  const std::size_t index = journal.lines.size() - 1;
  const FieldChange& change = journal.lines[index].change;
  // Reads the table named by the change's own subject, because an SQLite file's journal can hold
  // changes to both of its tables.
  const ServerTable now_table = detail::ReadTableWith(table, change.subject, files);
  const auto record =
      std::find_if(now_table.records.begin(), now_table.records.end(),
                   [&](const TableRecord& r) { return r.position == change.position; });
  const bool gone = record == now_table.records.end();
  // With `agreed`, the record must still be the one the user was shown: the same position, still
  // there, the same name, and holding `agreed->code_now`. For example, if agreed code_now is 5 and
  // the record holds 7, the refusal reads "holds 7, not 5".
  if (agreed != nullptr) {
    if (change.position != agreed->position || gone || record->name != change.name ||
        record->code != agreed->code_now) {
      Refuse(RefusalKind::ChangedMeanwhile, table,
             "the journal's last change or its record is no longer what was shown: record " +
                 std::to_string(change.position) + " " + change.name + " holds " +
                 (gone ? std::string("nothing (it is gone)") : CodeText(record->code)) + ", not " +
                 CodeText(agreed->code_now));
    }
  } else if (gone || record->name != change.name || record->code != change.new_code) {
    Refusal refusal;
    refusal.kind = RefusalKind::LastChangeOverwritten;
    refusal.file = table;
    refusal.position = change.position;
    refusal.expected_name = change.name;
    refusal.actual_name = gone ? std::string() : record->name;
    // Refusal::code is not optional, so a change that wrote NULL shows 0 here. old_code and
    // code_now keep their NULLs.
    refusal.code = change.new_code.value_or(0);
    refusal.old_code = change.old_code;
    refusal.code_now = gone ? std::nullopt : record->code;
    refusal.detail = "record " + std::to_string(change.position) + " " + change.name + ": " +
                     CodeText(change.old_code) + " -> " + CodeText(change.new_code) + " at " +
                     change.time + "; it " +
                     (gone                          ? std::string("is gone")
                      : record->name != change.name ? "is named " + record->name + " now"
                                                    : "holds " + CodeText(record->code) + " now");
    throw TableRefused(refusal);
  }
  // Both checks above passed, so `record` points at a real row here. The write puts back old_code
  // and expects the record's current value, whatever it is.
  FieldWrite write;
  write.subject = change.subject;
  write.position = change.position;
  write.value = change.old_code;
  write.expected_name = change.name;
  write.restoring = true;
  write.expected_current = record->code;
  // The current value goes to the plan only when it differs from what the change wrote. For
  // example, if the change wrote 9 and the record holds 9, the plan gets nothing. If it holds 7,
  // the plan gets 7. An inner empty value means the record is NULL now.
  detail::JournalPlan plan = detail::JournalPlan::ForUndo(
      table, journal, index,
      record->code == change.new_code ? std::nullopt
                                      : std::optional<std::optional<std::int64_t>>(record->code));
  return Write(table, write, files, now, plan);
}

}  // namespace

namespace detail {

ServerTable ReadTableWith(const fs::path& file, TableSubject subject, FileOperations& files) {
  const std::vector<std::uint8_t> bytes = ReadTableBytes(file, files);
  if (RecogniseKind(file, bytes) == TableKind::Paradox) {
    return ReadParadoxTable(file, bytes, subject, files);
  }
  return ReadSqliteTable(file, subject, files);
}

// SQLite is tested first by its 16-byte header, then Paradox. Anything else is refused: files
// showing the Access marks at offset 4 get a detail naming them, and all others get no detail.
TableKind RecogniseKind(const fs::path& file, std::span<const std::uint8_t> bytes) {
  // "SQLite format 3" and its NUL: the first 16 bytes of every SQLite database.
  if (bytes.size() >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0) {
    return TableKind::Sqlite;
  }
  if (paradox::LooksLikeParadox(bytes)) return TableKind::Paradox;
  if (StartsWith(bytes, 4, "Standard Jet DB") || StartsWith(bytes, 4, "Standard ACE DB")) {
    Refuse(RefusalKind::UnsupportedKind, file, kAccessDatabase);
  }
  Refuse(RefusalKind::UnsupportedKind, file);
}

}  // namespace detail

// Appends to the full file name, so Monster.DB becomes Monster.DB.pelorin-journal.
fs::path JournalPath(const fs::path& table) {
  fs::path journal = table;
  journal += ".pelorin-journal";
  return journal;
}

std::vector<FieldChange> JournalChanges(const fs::path& table) {
  std::vector<FieldChange> changes;
  // Resolves the link the same way writes do, so the journal is found beside the real table. No
  // lock is taken and no recovery is run.
  for (journal::Line& line :
       detail::ReadJournal(detail::RealTable(table), SystemFileOperations()).lines) {
    changes.push_back(std::move(line.change));
  }
  return changes;
}

// Reads the table as it is, with no lock and no recovery of an interrupted write.
ServerTable OpenServerTable(const fs::path& file, TableSubject subject) {
  return detail::ReadTableWith(file, subject, SystemFileOperations());
}

FieldChange SetFieldValue(const fs::path& file, TableSubject subject,
                          const SetValueRequest& request, const WaitNotice& on_wait) {
  return SetFieldValue(file, subject, request, SystemFileOperations(),
                       std::chrono::system_clock::now(), on_wait);
}

// The overloads without a subject write the monster table.
FieldChange SetFieldValue(const fs::path& file, const SetValueRequest& request,
                          const WaitNotice& on_wait) {
  return SetFieldValue(file, TableSubject::Monsters, request, on_wait);
}

FieldChange SetFieldValue(const fs::path& file, const SetValueRequest& request,
                          FileOperations& files, std::chrono::system_clock::time_point now,
                          const WaitNotice& on_wait) {
  return SetFieldValue(file, TableSubject::Monsters, request, files, now, on_wait);
}

FieldChange UndoLastChange(const fs::path& file, const WaitNotice& on_wait) {
  return UndoLastChange(file, SystemFileOperations(), std::chrono::system_clock::now(), on_wait);
}

FieldChange RestoreOverwrittenChange(const fs::path& file, const OverwrittenChange& agreed,
                                     const WaitNotice& on_wait) {
  return RestoreOverwrittenChange(file, agreed, SystemFileOperations(),
                                  std::chrono::system_clock::now(), on_wait);
}

// Follows the same order as Undo: real table, lock, recovery, and then the journal. The journal is
// read before anything is written, so a damaged journal stops the change.
FieldChange SetFieldValue(const fs::path& file, TableSubject subject,
                          const SetValueRequest& request, FileOperations& files,
                          std::chrono::system_clock::time_point now, const WaitNotice& on_wait) {
  const fs::path table = detail::RealTable(file);
  const auto lock = detail::LockTable(table, files, on_wait);
  detail::RecoverInterruptedWrite(table, files);
  // A journal that cannot be read refuses the write before anything is written.
  detail::JournalPlan journal =
      detail::JournalPlan::ForChange(table, detail::ReadJournal(table, files));
  FieldWrite write;
  write.subject = subject;
  write.position = request.position;
  write.value = request.code;
  write.expected_name = request.expected_name;
  // Without restoring or expected_current, the writer works from the record's value as it reads
  // it.
  return Write(table, write, files, now, journal);
}

FieldChange UndoLastChange(const fs::path& file, FileOperations& files,
                           std::chrono::system_clock::time_point now, const WaitNotice& on_wait) {
  return Undo(file, files, now, on_wait, nullptr);
}

FieldChange RestoreOverwrittenChange(const fs::path& file, const OverwrittenChange& agreed,
                                     FileOperations& files,
                                     std::chrono::system_clock::time_point now,
                                     const WaitNotice& on_wait) {
  // Passing `agreed` switches Undo from its LastChangeOverwritten check to the ChangedMeanwhile
  // check.
  return Undo(file, files, now, on_wait, &agreed);
}

}  // namespace pelorin::server_tables
