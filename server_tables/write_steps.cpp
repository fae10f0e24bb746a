/*
 * Carries out the steps that writes to either kind of table share: checking a request against the
 * record read, refusing read-only tables, taking the per-table lock file, naming temporary files
 * and backups, and keeping the journal. The intended order is that a writer first holds the lock
 * from LockTable, and only then makes temporary files or touches the journal. JournalPlan records
 * the change through Before while the table is still unchanged. It then finishes the record
 * through After once the table holds the change, or puts the old text back through TakeBack when
 * the table did not change.
 */
#include "server_tables/write_steps.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <ctime>
#include <thread>

#include "archive/path_text.h"
#include "server_tables/journal.h"

namespace pelorin::server_tables::detail {

void CheckWrite(const std::filesystem::path& table, const TableRecord& record,
                const FieldWrite& write, std::int64_t highest_code) {
  // The refusal is filled with the file, position and name read, so each kind thrown below carries
  // them.
  Refusal refusal;
  refusal.file = table;
  refusal.position = record.position;
  refusal.actual_name = record.name;
  if (write.expected_name && *write.expected_name != record.name) {
    refusal.kind = RefusalKind::NameDiffers;
    refusal.expected_name = *write.expected_name;
    throw TableRefused(refusal);
  }
  if (record.unreadable_code) {
    // The journal could not hold the old value, so an undo could not bring it back.
    refusal.kind = RefusalKind::UnreadableValue;
    refusal.detail = *record.unreadable_code;
    throw TableRefused(refusal);
  }
  // A restoring write skips the range and same-code checks: it only requires the field to still
  // hold what the change put there.
  if (write.restoring) {
    if (record.code != write.expected_current) Refuse(RefusalKind::ChangedMeanwhile, table);
    return;
  }
  // A missing value is reported as code -1; with highest_code 255, a value of 300 is refused with
  // low 0 and high 255.
  if (!write.value || *write.value < 0 || *write.value > highest_code) {
    refusal.kind = RefusalKind::CodeOutOfRange;
    refusal.code = write.value.value_or(-1);
    refusal.low = 0;
    refusal.high = highest_code;
    throw TableRefused(refusal);
  }
  if (record.code == write.value) {
    refusal.kind = RefusalKind::SameCode;
    refusal.code = *write.value;
    throw TableRefused(refusal);
  }
}

void CheckWritable(const std::filesystem::path& table, FileOperations& files) {
  if (auto reason = files.ReadOnlyReason(table)) Refuse(RefusalKind::ReadOnly, table, *reason);
}

// Converts to whole seconds first, then fills the UTC text for the journal and the local time for
// backup names, using each platform's reentrant conversion.
Moment MomentOf(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  Moment moment;
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
  localtime_s(&moment.local, &seconds);
#else
  gmtime_r(&seconds, &utc);
  localtime_r(&seconds, &moment.local);
#endif
  moment.utc = journal::UtcTime(utc);
  return moment;
}

std::vector<std::filesystem::path> FilesBeside(const std::filesystem::path& table) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A bare file name has an empty parent, which means the current folder.
  const std::filesystem::path folder =
      table.parent_path().empty() ? std::filesystem::path(".") : table.parent_path();
  // An error on opening or advancing stops the listing, keeping what was gathered so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    files.push_back(it->path());
  }
  return files;
}

std::filesystem::path RealTable(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_symlink(file, error)) return file;
  // canonical follows the whole chain of links, so a link to a link gives the final file.
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  return error ? file : real;  // a dangling link: reading it says what is wrong
}

std::filesystem::path LockPath(const std::filesystem::path& table) {
  std::filesystem::path lock = table;
  lock += ".pelorin-lock";
  return lock;
}

std::unique_ptr<HeldLock> LockTable(const std::filesystem::path& table, FileOperations& files,
                                    const std::function<void()>& on_wait) {
  std::unique_ptr<HeldLock> lock;
  std::string error;
  const std::filesystem::path lock_file = LockPath(table);
  // A first try that does not wait, so on_wait is called only when another holder really has the
  // lock.
  LockResult result = files.Lock(lock_file, std::chrono::milliseconds(0), lock, error);
  if (result == LockResult::Busy) {
    if (on_wait) on_wait();
    result = files.Lock(lock_file, kLockWait, lock, error);
  }
  switch (result) {
    case LockResult::Taken:
      return lock;
    case LockResult::Busy:
      // The wait is shown in whole seconds by integer division, so 2500 ms would read "2 seconds".
      Refuse(RefusalKind::Busy, table,
             "another Pelorin window or command holds " + archive::PathText(lock_file.filename()) +
                 " and did not let it go within " + std::to_string(kLockWait.count() / 1000) +
                 " seconds");
    case LockResult::Failed:
      break;
  }
  std::error_code ignored;
  const std::filesystem::path folder =
      table.parent_path().empty() ? std::filesystem::path(".") : table.parent_path();
  // A lock that could not be made in a missing folder is a read problem; in an existing folder it
  // counts as a read-only one.
  if (!std::filesystem::is_directory(folder, ignored))
    Refuse(RefusalKind::CannotRead, table, error);
  Refuse(RefusalKind::ReadOnly, table,
         "cannot make the lock file " + archive::PathText(lock_file.filename()) + ": " + error);
}

std::filesystem::path TemporaryPath(const std::filesystem::path& table, const char* what) {
#ifdef _WIN32
  const unsigned long process = GetCurrentProcessId();
#else
  const long process = static_cast<long>(getpid());
#endif
  std::filesystem::path path = table;
  // For table MONSTER.DB, what "new" and process 4242 this gives MONSTER.DB.pelorin-new.4242.
  path += ".pelorin-" + std::string(what) + "." + std::to_string(process);
  return path;
}

std::filesystem::path PlaceBackup(const std::filesystem::path& table,
                                  const std::filesystem::path& made, const Moment& moment,
                                  FileOperations& files) {
  constexpr int kAttempts = 1000;
  // Attempt numbers 1 to 1000 go into the name; RenameNew reports Exists rather than overwriting,
  // so no earlier backup is lost and the first free number wins.
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const std::filesystem::path backup =
        table.parent_path() / journal::BackupName(table, moment.local, attempt);
    std::string error;
    switch (files.RenameNew(made, backup, error)) {
      case CreateResult::Created:
        return backup;
      case CreateResult::Exists:
        continue;
      case CreateResult::Failed:
        Refuse(RefusalKind::WriteFailed, table,
               "cannot name the backup " + archive::PathText(backup) + " (" + error + ")");
    }
  }
  Refuse(RefusalKind::WriteFailed, table,
         "cannot find a free name for the backup after " + std::to_string(kAttempts) + " tries");
}

JournalContents ReadJournal(const std::filesystem::path& table, FileOperations& files) {
  const std::filesystem::path path = JournalPath(table);
  JournalContents contents;
  std::error_code ignored;
  // No journal yet is not an error: empty text and no lines.
  if (!std::filesystem::exists(path, ignored)) return contents;
  std::string error;
  auto bytes = files.Read(path, error);
  if (!bytes) Refuse(RefusalKind::JournalDamaged, path, "cannot read it: " + error);
  contents.text.assign(bytes->begin(), bytes->end());
  try {
    contents.lines = journal::Parse(contents.text, table.parent_path());
  } catch (const journal::JournalError& problem) {
    Refuse(RefusalKind::JournalDamaged, path, problem.what());
  }
  // Only the last line can carry a mark: every write settles a mark before it begins.
  for (std::size_t i = 0; i + 1 < contents.lines.size(); ++i) {
    if (contents.lines[i].mark != journal::Mark::None) {
      Refuse(RefusalKind::JournalDamaged, path,
             "change " + std::to_string(i + 1) + " is marked, but it is not the last");
    }
  }
  return contents;
}

std::optional<std::string> WriteJournal(const std::filesystem::path& table, const std::string& text,
                                        FileOperations& files) {
  const std::filesystem::path path = JournalPath(table);
  // The text goes to JOURNAL.new, flushed, and then replaces the journal, so the journal holds
  // either the old text or the new text, never a mix.
  std::filesystem::path fresh = path;
  fresh += ".new";
  files.Remove(fresh);  // left by a write that was cut short
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (files.CreateNew(fresh, std::span(data, text.size()), Flush::Now, error) !=
      CreateResult::Created) {
    files.Remove(fresh);
    return "cannot write " + archive::PathText(fresh) + (error.empty() ? "" : ": " + error);
  }
  if (!files.Replace(fresh, path, error)) {
    files.Remove(fresh);
    return "cannot replace " + archive::PathText(path) + ": " + error;
  }
  return std::nullopt;
}

JournalPlan JournalPlan::ForChange(const std::filesystem::path& table, const JournalContents& now) {
  JournalPlan plan;
  plan.table_ = table;
  plan.old_text_ = now.text;
  return plan;
}

// at() throws for an index past the last line. The outer optional says whether another program
// wrote the record; the inner one is the code it holds, and it may be none.
JournalPlan JournalPlan::ForUndo(const std::filesystem::path& table, const JournalContents& now,
                                 std::size_t index,
                                 std::optional<std::optional<std::int64_t>> overwritten) {
  JournalPlan plan = ForChange(table, now);
  plan.undo_ = true;
  plan.index_ = index;
  plan.recorded_ = now.lines.at(index).change;
  if (overwritten) plan.recorded_.new_code = *overwritten;
  return plan;
}

void JournalPlan::Before(const FieldChange& change, FileOperations& files) {
  std::optional<std::string> problem;
  // CompleteLines is shorter than old_text_ only when the text ends part-way through a line.
  const std::string_view complete = journal::CompleteLines(old_text_);
  if (undo_) {
    // An undo rewrites the whole journal, with line index_ marked Undoing and the rest unchanged.
    problem =
        WriteJournal(table_,
                     journal::WithChangeLine(
                         old_text_, index_, journal::FormatLine(recorded_, journal::Mark::Undoing)),
                     files);
  } else {
    recorded_ = change;
    const std::string line = journal::FormatLine(change, journal::Mark::Pending);
    if (complete.size() == old_text_.size()) {
      // The usual case: one line added at the end and flushed.
      const std::string added = old_text_.empty() ? journal::Heading(table_) + line : line;
      const auto* data = reinterpret_cast<const std::uint8_t*>(added.data());
      std::string error;
      if (!files.Append(JournalPath(table_), std::span(data, added.size()), error)) {
        problem = "cannot add to " + archive::PathText(JournalPath(table_)) +
                  (error.empty() ? "" : ": " + error);
      }
    } else {
      // An earlier append was cut short: the whole journal is written again without its remains.
      problem = WriteJournal(
          table_, (complete.empty() ? journal::Heading(table_) : std::string(complete)) + line,
          files);
    }
  }
  written_ = true;  // even a failed append may have left part of a line
  if (problem) {
    // TakeBack runs before the refusal is thrown, so the caller finds the journal as it was.
    TakeBack(files);
    Refuse(RefusalKind::WriteFailed, table_,
           "cannot record the change in the journal: " + *problem);
  }
}

std::optional<std::string> JournalPlan::After(FileOperations& files) {
  const std::string_view complete = journal::CompleteLines(old_text_);
  // For an undo, the undone line is replaced with empty text in the old journal.
  if (undo_) return WriteJournal(table_, journal::WithChangeLine(old_text_, index_, ""), files);
  // Rebuilt from old_text_, which lacks the Pending line that Before appended, so that line is
  // replaced by the unmarked record.
  return WriteJournal(table_,
                      (complete.empty() ? journal::Heading(table_) : std::string(complete)) +
                          journal::FormatLine(recorded_),
                      files);
}

void JournalPlan::TakeBack(FileOperations& files) {
  // The flag makes a second call, or a call before Before, do nothing.
  if (!written_) return;
  written_ = false;
  // Empty old text means there was no journal before this write, so the file is removed rather
  // than left empty.
  if (old_text_.empty()) {
    files.Remove(JournalPath(table_));
  } else {
    // When even this fails, the next write finds the marked line and the table's field says
    // that the change did not happen.
    (void)WriteJournal(table_, old_text_, files);
  }
}

std::optional<bool> KeptOpenByAnother(const std::filesystem::path& file, FileOperations& files) {
  const auto until = std::chrono::steady_clock::now() + kKeptOpen;
  for (;;) {
    const std::optional<bool> held = files.HeldOpenByAnother(file);
    // It returns at once on false or none; true is returned only after it has stayed true until
    // the deadline, which is about 25 checks 20 ms apart with kKeptOpen at 500 ms.
    if (held != true || std::chrono::steady_clock::now() >= until) return held;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace pelorin::server_tables::detail
