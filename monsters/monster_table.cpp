// Opening a monster table, setting a code and undoing the last change, whatever the kind of
// table.
#include "monsters/monster_table.h"

#include <algorithm>
#include <cstring>

#include "monsters/journal.h"
#include "monsters/paradox_format.h"
#include "monsters/table_kinds.h"

namespace pelorin::monsters {
namespace {

namespace fs = std::filesystem;
using detail::FieldWrite;

// Reads the whole table through `files`. A read failure is refused as CannotRead with the system's
// error text, so the dereference below only happens when bytes came back.
std::vector<std::uint8_t> ReadTableBytes(const fs::path& file, FileOperations& files) {
  std::string error;
  auto bytes = files.Read(file, error);
  if (!bytes) Refuse(RefusalKind::CannotRead, file, error);
  return std::move(*bytes);
}

// The bytes are read first so the kind can be judged from them. A Paradox table is parsed from
// those same bytes, while an SQLite table is opened again by its path.
MonsterTable ReadTable(const fs::path& file, FileOperations& files) {
  const std::vector<std::uint8_t> bytes = ReadTableBytes(file, files);
  if (detail::RecogniseKind(file, bytes) == TableKind::Paradox) {
    return detail::ReadParadoxTable(file, bytes);
  }
  return detail::ReadSqliteTable(file);
}

// Both setting and undoing pass through here. The table is read and its kind recognised before
// anything is written, and the moment is taken once so every time the writer records comes from
// the same instant.
CodeChange Write(const fs::path& file, const FieldWrite& write, FileOperations& files,
                 std::chrono::system_clock::time_point now) {
  std::vector<std::uint8_t> bytes = ReadTableBytes(file, files);
  const detail::Moment moment = detail::MomentOf(now);
  if (detail::RecogniseKind(file, bytes) == TableKind::Paradox) {
    return detail::WriteParadoxCode(file, std::move(bytes), write, files, moment);
  }
  return detail::WriteSqliteCode(file, write, files, moment);
}

// Tells whether `text`, without its NUL, lies at offset `at`. A file too short gives false rather
// than a read past the end. For example, the Access check needs 19 bytes: offset 4 plus 15
// characters.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
  const std::size_t size = std::strlen(text);
  return bytes.size() >= at + size && std::memcmp(bytes.data() + at, text, size) == 0;
}

}  // namespace

namespace detail {

// Checks SQLite first, then Paradox. An Access database is refused with a named reason, and
// anything else is refused with no detail, so only Sqlite or Paradox is ever returned.
TableKind RecogniseKind(const fs::path& file, std::span<const std::uint8_t> bytes) {
  // "SQLite format 3" and its NUL: the first 16 bytes of every SQLite database.
  if (bytes.size() >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0) {
    return TableKind::Sqlite;
  }
  if (paradox::LooksLikeParadox(bytes)) return TableKind::Paradox;
  if (StartsWith(bytes, 4, "Standard Jet DB") || StartsWith(bytes, 4, "Standard ACE DB")) {
    Refuse(RefusalKind::UnsupportedKind, file, "an Access database");
  }
  Refuse(RefusalKind::UnsupportedKind, file);
}

}  // namespace detail

// The suffix is added to the full file name, so "Monster.DB" gives "Monster.DB.pelorin-journal"
// beside it.
fs::path JournalPath(const fs::path& table) {
  fs::path journal = table;
  journal += ".pelorin-journal";
  return journal;
}

// A missing journal gives an empty list. A journal that cannot be read or parsed is refused by
// ReadJournal as JournalDamaged.
std::vector<CodeChange> JournalChanges(const fs::path& table) {
  return detail::ReadJournal(table, SystemFileOperations()).changes;
}

MonsterTable OpenMonsterTable(const fs::path& file) {
  return ReadTable(file, SystemFileOperations());
}

// The overloads without `files` and `now` use the system's file operations and the current clock.
// The others let a test fail a chosen step or fix the time.
CodeChange SetMonsterCode(const fs::path& file, const SetCodeRequest& request) {
  return SetMonsterCode(file, request, SystemFileOperations(), std::chrono::system_clock::now());
}

CodeChange UndoLastChange(const fs::path& file) {
  return UndoLastChange(file, SystemFileOperations(), std::chrono::system_clock::now());
}

CodeChange SetMonsterCode(const fs::path& file, const SetCodeRequest& request,
                          FileOperations& files, std::chrono::system_clock::time_point now) {
  FieldWrite write;
  write.position = request.position;
  write.value = request.code;
  write.expected_name = request.expected_name;
  return Write(file, write, files, now);
}

CodeChange UndoLastChange(const fs::path& file, FileOperations& files,
                          std::chrono::system_clock::time_point now) {
  // The journal is read before the table, so an empty or missing journal refuses NothingToUndo
  // without reading the table at all.
  const detail::JournalContents journal = detail::ReadJournal(file, files);
  if (journal.changes.empty()) Refuse(RefusalKind::NothingToUndo, file);
  const MonsterTable table = ReadTable(file, files);
  // The last change whose record still holds what it wrote.
  std::size_t index = journal.changes.size();
  // Walks back from the newest change. Because of `index-- > 0`, a loop that ends without a match
  // leaves index at SIZE_MAX, which is the test below. For example, with changes A, B and C where
  // C's record was edited since, B is chosen.
  while (index-- > 0) {
    const CodeChange& change = journal.changes[index];
    const auto record =
        std::find_if(table.records.begin(), table.records.end(),
                     [&](const MonsterRecord& r) { return r.position == change.position; });
    // Records are matched by position, and find_if takes the first record with that position. The
    // name and the code it wrote must both still be there.
    if (record != table.records.end() && record->name == change.name &&
        record->code == change.new_code) {
      break;
    }
  }
  if (index == static_cast<std::size_t>(-1)) {
    Refuse(RefusalKind::NothingToUndo, file,
           "no change in the journal is still in place: the records hold other codes now");
  }
  const CodeChange& change = journal.changes[index];
  FieldWrite write;
  write.position = change.position;
  write.value = change.old_code;
  write.expected_name = change.name;
  // With restoring set, CheckWrite only compares the record's current code with expected_current.
  // A record changed since the undo was chosen is refused as ChangedMeanwhile, and the range check
  // is skipped, so an old NULL code can be put back.
  write.restoring = true;
  write.expected_current = change.new_code;
  write.journal = false;
  CodeChange undone = Write(file, write, files, now);
  // The table has already been written back at this point. If the journal cannot be rewritten, its
  // line stays, and a later undo skips that line because the record no longer holds its new code.
  if (auto problem =
          detail::WriteJournal(file, journal::WithoutChange(journal.text, index), files)) {
    Refuse(RefusalKind::JournalFailed, file, "the change was undone, but " + *problem);
  }
  return undone;
}

}  // namespace pelorin::monsters
