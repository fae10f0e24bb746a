/*
 * Holds the steps that both table writers share. These steps check a requested write against its
 * record and the file's writability, take the moment of a change, save a backup under a free name,
 * and read, rewrite or append to the table's journal. Checks and backups refuse by throwing
 * TableRefused. The two journal writers return a message instead, so their caller decides how to
 * report a failure. A whole journal is replaced through a fresh ".new" file put in place in one
 * step.
 */
#include "monsters/write_steps.h"

#include <ctime>

#include "archive/path_text.h"
#include "monsters/journal.h"

namespace pelorin::monsters::detail {

// The checks run in a fixed order. A differing expected name wins over everything, and a restore
// needs only the current code to match. Otherwise the new code must be present, within
// 0..highest_code, and different from the current code. With highest_code 255, a value of 300 is
// refused as CodeOutOfRange with low 0 and high 255, and a missing value reports code -1.
void CheckWrite(const std::filesystem::path& table, const MonsterRecord& record,
                const FieldWrite& write, std::int64_t highest_code) {
  Refusal refusal;
  refusal.file = table;
  refusal.position = record.position;
  refusal.actual_name = record.name;
  if (write.expected_name && *write.expected_name != record.name) {
    refusal.kind = RefusalKind::NameDiffers;
    refusal.expected_name = *write.expected_name;
    throw TableRefused(refusal);
  }
  if (write.restoring) {
    if (record.code != write.expected_current) Refuse(RefusalKind::ChangedMeanwhile, table);
    return;
  }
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

Moment MomentOf(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  Moment moment;
#ifdef _WIN32
  // The Microsoft forms take the result first and the time second, the reverse of gmtime_r and
  // localtime_r.
  gmtime_s(&utc, &seconds);
  localtime_s(&moment.local, &seconds);
#else
  gmtime_r(&seconds, &utc);
  localtime_r(&seconds, &moment.local);
#endif
  // UTC and local time both come from the same whole second: UTC is kept as text, and local time
  // is kept for backup names.
  moment.utc = journal::UtcTime(utc);
  return moment;
}

// Tries attempt 1, 2 and so on, so that a second backup in the same second gets "-2" instead of
// replacing the first. CreateNew never replaces, so Exists moves on to the next name. Any other
// failure refuses at once, and after 1000 taken names the write is refused too.
std::filesystem::path WriteBackup(const std::filesystem::path& table,
                                  std::span<const std::uint8_t> bytes, const Moment& moment,
                                  Flush flush, FileOperations& files) {
  constexpr int kAttempts = 1000;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const std::filesystem::path backup =
        table.parent_path() / journal::BackupName(table, moment.local, attempt);
    std::string error;
    switch (files.CreateNew(backup, bytes, flush, error)) {
      case CreateResult::Created:
        return backup;
      case CreateResult::Exists:
        continue;
      case CreateResult::Failed:
        Refuse(RefusalKind::WriteFailed, table,
               "cannot write the backup " + archive::PathText(backup) + " (" + error + ")");
    }
  }
  Refuse(RefusalKind::WriteFailed, table,
         "cannot find a free name for the backup after " + std::to_string(kAttempts) + " tries");
}

JournalContents ReadJournal(const std::filesystem::path& table, FileOperations& files) {
  const std::filesystem::path path = JournalPath(table);
  JournalContents contents;
  std::error_code ignored;
  // An existence check that errors counts as no journal, because exists reports false with the
  // error code set, so an empty journal is returned.
  if (!std::filesystem::exists(path, ignored)) return contents;
  std::string error;
  auto bytes = files.Read(path, error);
  // Read and parse failures are refused as JournalDamaged naming the journal's path, not the
  // table's.
  if (!bytes) Refuse(RefusalKind::JournalDamaged, path, "cannot read it: " + error);
  contents.text.assign(bytes->begin(), bytes->end());
  try {
    contents.changes = journal::Parse(contents.text, table.parent_path());
  } catch (const journal::JournalError& problem) {
    Refuse(RefusalKind::JournalDamaged, path, problem.what());
  }
  return contents;
}

// Writes the whole text to the ".new" file, flushed at once, then puts it over the journal in one
// step, so a cut at any point leaves either the old or the new journal whole.
std::optional<std::string> WriteJournal(const std::filesystem::path& table, const std::string& text,
                                        FileOperations& files) {
  const std::filesystem::path path = JournalPath(table);
  std::filesystem::path fresh = path;
  fresh += ".new";
  // Removed first because CreateNew never replaces an existing file, so a leftover would otherwise
  // block every later rewrite.
  files.Remove(fresh);  // left by a write that was cut short
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (files.CreateNew(fresh, std::span(data, text.size()), Flush::Now, error) !=
      CreateResult::Created) {
    return "cannot write " + archive::PathText(fresh) + (error.empty() ? "" : ": " + error);
  }
  if (!files.Replace(fresh, path, error)) {
    files.Remove(fresh);
    return "cannot replace " + archive::PathText(path) + ": " + error;
  }
  return std::nullopt;
}

std::optional<std::string> AppendToJournal(const std::filesystem::path& table,
                                           const CodeChange& change, FileOperations& files) {
  std::string text;
  try {
    // A refusal from ReadJournal becomes its message, so this function, like WriteJournal, only
    // reports failures as text.
    text = ReadJournal(table, files).text;
  } catch (const TableRefused& refused) {
    return refused.refusal().Message();
  }
  const std::string line = journal::FormatLine(change);
  const std::string_view complete = journal::CompleteLines(text);
  if (complete.size() != text.size()) {
    // An earlier append was cut short: the whole journal is written again without its remains.
    std::string whole(complete.empty() ? journal::Heading(table) : std::string(complete));
    // Only the complete lines are kept. A text holding nothing but a cut-short line keeps nothing,
    // so a new heading starts the journal again before the new line.
    return WriteJournal(table, whole + line, files);
  }
  // The usual case: one line added at the end and flushed.
  const std::string added = text.empty() ? journal::Heading(table) + line : line;
  const auto* data = reinterpret_cast<const std::uint8_t*>(added.data());
  std::string error;
  // Empty text means a missing or empty journal, so the heading goes in with the first line.
  // Append makes the file when it is missing.
  if (!files.Append(JournalPath(table), std::span(data, added.size()), error)) {
    return "cannot add to " + archive::PathText(JournalPath(table)) +
           (error.empty() ? "" : ": " + error);
  }
  return std::nullopt;
}

}  // namespace pelorin::monsters::detail
