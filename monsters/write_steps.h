// Steps that every write shares, whatever the kind of table: the rules a request must meet,
// the backup, the journal, the time.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "monsters/file_operations.h"
#include "monsters/monster_table.h"

namespace pelorin::monsters::detail {

// One field to write: a new code from the caller, or an old one restored by undo.
struct FieldWrite {
  std::int64_t position = 0;
  std::optional<std::int64_t> value;
  std::optional<std::string> expected_name;
  // Undo restores a code that was there before, which need not fit the caller's range; it
  // requires the field to hold what the change put there.
  bool restoring = false;
  std::optional<std::int64_t> expected_current;
  // A new code is recorded in the journal; a restored one is taken out of it by the caller.
  bool journal = true;
};

// Refuses a write that breaks a rule: another name, a code out of range, the same code, or
// (restoring) a field that no longer holds what is expected.
void CheckWrite(const std::filesystem::path& table, const MonsterRecord& record,
                const FieldWrite& write, std::int64_t highest_code);

// Refuses a table that is read-only.
void CheckWritable(const std::filesystem::path& table, FileOperations& files);

struct Moment {
  std::string utc;  // for the journal
  std::tm local{};  // for the backup's name
};
Moment MomentOf(std::chrono::system_clock::time_point now);

// Writes `bytes` as a new backup beside the table, under a name no earlier backup has, flushed
// as `flush` says; refuses (WriteFailed) when it cannot.
std::filesystem::path WriteBackup(const std::filesystem::path& table,
                                  std::span<const std::uint8_t> bytes, const Moment& moment,
                                  Flush flush, FileOperations& files);

// The journal's changes, oldest first, and its text (empty when there is no journal yet).
struct JournalContents {
  std::string text;
  std::vector<CodeChange> changes;
};
JournalContents ReadJournal(const std::filesystem::path& table, FileOperations& files);

// Writes the journal's new text in one step. Returns why it could not, or none.
std::optional<std::string> WriteJournal(const std::filesystem::path& table, const std::string& text,
                                        FileOperations& files);

// Adds a change to the journal. Returns why it could not, or none.
std::optional<std::string> AppendToJournal(const std::filesystem::path& table,
                                           const CodeChange& change, FileOperations& files);

}  // namespace pelorin::monsters::detail
