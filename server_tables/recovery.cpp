/*
 * Runs before a write or undo changes a table, to settle what an earlier write that stopped left
 * beside it. RecoverInterruptedWrite first checks that the table exists. When it is missing and a
 * changed table or backup of ours lies beside it, RefuseMissing refuses and names the file to put
 * back. Otherwise the journal's last line, if still marked, is confirmed, unmarked or dropped by
 * comparing the record's code now with the line's old and new codes (SettleMark). Only after that
 * are the leftover files removed, so a refusal while settling leaves every file as it was.
 */
#include "server_tables/recovery.h"

#include <algorithm>

#include "archive/path_text.h"
#include "server_tables/table_kinds.h"
#include "server_tables/write_steps.h"

namespace pelorin::server_tables::detail {
namespace {

namespace fs = std::filesystem;

std::string CodeText(const std::optional<std::int64_t>& code) {
  return code ? std::to_string(*code) : std::string("none");
}

std::string Describe(const FieldChange& change) {
  return "record " + std::to_string(change.position) + " " + change.name + ": " +
         CodeText(change.old_code) + " -> " + CodeText(change.new_code) + " at " + change.time;
}

// The length test demands at least one character between "TABLE." and ".bak": for "MONSTER.DB",
// "MONSTER.DB.x.bak" passes, while "MONSTER.DB.bak" and "MONSTER.DB..bak" fail.
bool IsBackupName(const std::string& name, const std::string& table_name) {
  return name.size() > table_name.size() + 5 && name.starts_with(table_name + ".") &&
         name.ends_with(".bak");
}

// The newest of `files` by name (backup names hold their time).
std::optional<fs::path> Last(std::vector<fs::path> files) {
  if (files.empty()) return std::nullopt;
  // Whole paths are compared; files from one folder share the prefix, so the order is that of
  // their names.
  std::sort(files.begin(), files.end());
  return files.back();
}

// Always throws. A finished changed table is offered first, with the newest backup as the other
// choice; with only backups, the newest one is offered; with neither, no file is named to put
// back.
[[noreturn]] void RefuseMissing(const fs::path& table, const std::vector<fs::path>& beside) {
  const std::string name = archive::PathText(table.filename());
  std::vector<fs::path> fresh;
  std::vector<fs::path> backups;
  for (const fs::path& file : beside) {
    const std::string other = archive::PathText(file.filename());
    // The prefix test also takes names that carry a suffix after ".pelorin-new", so each of them
    // counts.
    if (other.starts_with(name + ".pelorin-new")) fresh.push_back(file);
    if (IsBackupName(other, name)) backups.push_back(file);
  }
  Refusal refusal;
  refusal.kind = RefusalKind::Interrupted;
  refusal.file = table;
  refusal.leftover = Leftover::TableMissing;
  std::string detail = name + " is missing";
  if (auto changed = Last(fresh)) {
    refusal.put_back = *changed;
    detail += "; " + archive::PathText(changed->filename()) +
              " is the changed table a write had finished writing: rename it to " + name;
    if (auto backup = Last(backups)) {
      refusal.backup = *backup;
      detail += " (or put back the backup " + archive::PathText(backup->filename()) +
                ", the table before the change)";
    }
  } else if (auto backup = Last(backups)) {
    refusal.put_back = *backup;
    detail += "; put back its newest backup " + archive::PathText(backup->filename()) +
              " under the name " + name;
  }
  refusal.detail = detail + "; nothing written";
  throw TableRefused(refusal);
}

void SettleJournal(const fs::path& table, const JournalContents& journal, FileOperations& files) {
  // Only the last line can be marked, so an empty journal or an unmarked last line leaves nothing
  // to settle.
  if (journal.lines.empty() || journal.lines.back().mark == journal::Mark::None) return;
  const std::size_t last = journal.lines.size() - 1;
  const journal::Line& line = journal.lines[last];
  const ServerTable now = ReadTableWith(table, line.change.subject, files);
  const auto record =
      std::find_if(now.records.begin(), now.records.end(), [&](const TableRecord& r) {
        // Position and name must both match, so a record that moved or was renamed counts as gone
        // and settles as Unknown.
        return r.position == line.change.position && r.name == line.change.name;
      });
  const bool found = record != now.records.end();
  const Settlement settlement = SettleMark(line, found, found ? record->code : std::nullopt);
  const bool undoing = line.mark == journal::Mark::Undoing;
  if (settlement == Settlement::Unknown) {
    Refusal refusal;
    refusal.kind = RefusalKind::Interrupted;
    refusal.file = table;
    refusal.leftover = Leftover::JournalMarked;
    refusal.position = line.change.position;
    refusal.expected_name = line.change.name;
    refusal.actual_name = found ? record->name : std::string();
    refusal.code = line.change.new_code.value_or(0);
    refusal.old_code = line.change.old_code;
    refusal.code_now = found ? record->code : std::nullopt;
    refusal.backup = line.change.backup;
    refusal.detail =
        std::string("the journal's last line (") + Describe(line.change) + ") is marked " +
        (undoing ? "undoing" : "pending") + " by a write that stopped, and the record " +
        (found ? "holds " + CodeText(record->code) : "is gone") +
        ", neither code: another program changed it since. The backup " +
        archive::PathText(line.change.backup.filename()) +
        " holds the table before the change. Check the record, then remove that line's "
        "last column (the change stands) or the whole line from " +
        archive::PathText(JournalPath(table).filename()) + "; nothing written";
    throw TableRefused(refusal);
  }
  // Pending: kept unmarked when it happened. Undoing: kept unmarked when it did not.
  const bool keep = (settlement == Settlement::Confirm) != undoing;
  // The last line is replaced by its change written out again, or by empty text when it is not
  // kept.
  const std::string text = journal::WithChangeLine(
      journal.text, last, keep ? journal::FormatLine(line.change) : std::string());
  if (auto problem = WriteJournal(table, text, files)) {
    Refuse(RefusalKind::WriteFailed, table,
           "cannot settle the journal's last line, left by a write that stopped: " + *problem);
  }
  // A backup taken for a change that never happened is of no use.
  if (!undoing && settlement == Settlement::Discard) files.Remove(line.change.backup);
}

}  // namespace

Settlement SettleMark(const journal::Line& line, bool record_found,
                      const std::optional<std::int64_t>& code_now) {
  if (!record_found) return Settlement::Unknown;
  const bool undoing = line.mark == journal::Mark::Undoing;
  // Example: a pending line from 12 to 40 is Confirm when the field holds 40, Discard at 12 and
  // Unknown at 7; an undoing line with the same codes is Confirm at 12 and Discard at 40. A NULL
  // field matches a NULL code.
  const auto& done = undoing ? line.change.old_code : line.change.new_code;
  const auto& not_done = undoing ? line.change.new_code : line.change.old_code;
  if (code_now == done) return Settlement::Confirm;
  if (code_now == not_done) return Settlement::Discard;
  return Settlement::Unknown;
}

std::vector<fs::path> Leftovers(const fs::path& table, const std::vector<fs::path>& beside,
                                const std::vector<journal::Line>& journal) {
  const std::string name = archive::PathText(table.filename());
  const std::string journal_new = archive::PathText(JournalPath(table).filename()) + ".new";
  auto named = [&](const fs::path& file) {
    return std::any_of(journal.begin(), journal.end(), [&](const journal::Line& line) {
      return line.change.backup.filename() == file.filename();
    });
  };
  std::vector<fs::path> found;
  for (const fs::path& file : beside) {
    const std::string other = archive::PathText(file.filename());
    if (other.starts_with(name + ".pelorin-new.") || other == name + ".pelorin-new" ||
        other.starts_with(name + ".pelorin-backup.") || other == journal_new) {
      found.push_back(file);
      continue;
    }
    // SQLite's journal of a backup copy that stopped: the backup beside it is not whole.
    if (other.starts_with(name + ".") && other.ends_with(".bak-journal")) {
      fs::path copy = file;
      // Dropping the 8 characters of "-journal" gives the backup's own name:
      // "MONSTER.DB.t.bak-journal" becomes "MONSTER.DB.t.bak".
      copy.replace_filename(other.substr(0, other.size() - 8));
      // A backup the journal names is kept together with its SQLite journal.
      if (!named(copy)) {
        found.push_back(file);
        found.push_back(copy);
      }
      continue;
    }
    std::error_code error;
    // An empty backup is left alone when its size cannot be read.
    if (IsBackupName(other, name) && !named(file) && fs::file_size(file, error) == 0 && !error) {
      found.push_back(file);
    }
  }
  std::sort(found.begin(), found.end());
  // A backup found through its SQLite journal can be found again by the empty-file test, so
  // duplicates are dropped before anything is removed.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void RecoverInterruptedWrite(const fs::path& table, FileOperations& files) {
  const std::vector<fs::path> beside = FilesBeside(table);
  std::error_code error;
  if (!fs::exists(table, error)) {
    const std::string name = archive::PathText(table.filename());
    const bool any = std::any_of(beside.begin(), beside.end(), [&](const fs::path& file) {
      const std::string other = archive::PathText(file.filename());
      return other.starts_with(name + ".pelorin-new") || IsBackupName(other, name);
    });
    if (any) RefuseMissing(table, beside);
    return;  // no table and nothing of ours: reading it says so
  }
  const JournalContents journal = ReadJournal(table, files);
  // The journal first: when only the user can settle it, nothing at all is touched.
  SettleJournal(table, journal, files);
  // The list of files beside the table was taken before settling.
  for (const fs::path& file : Leftovers(table, beside, journal.lines)) files.Remove(file);
}

}  // namespace pelorin::server_tables::detail
