// A Paradox monster or item table: its records read through the block chain, and the one
// write: the new table beside the old one, read back and compared byte for byte, then put in
// its place.
#include <algorithm>
#include <cctype>

#include "archive/path_text.h"
#include "server_tables/name_text.h"
#include "server_tables/paradox_format.h"
#include "server_tables/table_kinds.h"

namespace pelorin::server_tables::detail {
namespace {

namespace fs = std::filesystem;

// The database engine's lock files in a table's folder.
constexpr const char* kLockFiles[] = {"PARADOX.LCK", "PDOXUSRS.LCK"};

const paradox::ValueField& ValueFieldOf(TableSubject subject) {
  return subject == TableSubject::Items ? paradox::kLooks : paradox::kAppr;
}

TableSubject OtherThan(TableSubject subject) {
  return subject == TableSubject::Items ? TableSubject::Monsters : TableSubject::Items;
}

// The layout for `subject`: a table that lacks its fields but is sound as the other subject's
// table is that one, refused as such.
paradox::Layout LayoutOf(const fs::path& file, std::span<const std::uint8_t> bytes,
                         TableSubject subject) {
  try {
    return paradox::ReadLayout(bytes, ValueFieldOf(subject));
  } catch (const paradox::FormatError& error) {
    const std::string wrong = error.what();
    try {
      paradox::ReadLayout(bytes, ValueFieldOf(OtherThan(subject)));
    } catch (const paradox::FormatError&) {
      Refuse(RefusalKind::Damaged, file, wrong);
    }
    Refusal refusal;
    refusal.kind = RefusalKind::OtherSubject;
    refusal.file = file;
    refusal.wanted = subject;
    refusal.found = OtherThan(subject);
    throw TableRefused(refusal);
  }
}

// Record `index`'s value field and StdMode into `record`.
void ReadValues(const paradox::Layout& layout, std::span<const std::uint8_t> bytes,
                std::size_t index, TableRecord& record) {
  const std::size_t start = layout.records[index];
  const paradox::Field& code = layout.fields[layout.code_field];
  paradox::FieldValue value =
      paradox::DecodeValue(code.type, bytes.subspan(start + code.offset, code.size));
  record.code = value.whole;
  record.unreadable_code = std::move(value.unreadable);
  if (layout.std_mode_field) {
    const paradox::Field& mode = layout.fields[*layout.std_mode_field];
    record.std_mode =
        paradox::DecodeValue(mode.type, bytes.subspan(start + mode.offset, mode.size)).whole;
  }
}

TableRecord RecordAt(const paradox::Layout& layout, std::span<const std::uint8_t> bytes,
                     std::size_t index) {
  const std::size_t start = layout.records[index];
  const paradox::Field& name = layout.fields[layout.name_field];
  TableRecord record;
  record.position = static_cast<std::int64_t>(index) + 1;
  record.name = GbkToUtf8(paradox::AlphaText(bytes.subspan(start + name.offset, name.size)));
  ReadValues(layout, bytes, index, record);
  return record;
}

std::vector<fs::path> LockFilesAmong(const std::vector<fs::path>& beside) {
  std::vector<fs::path> found;
  for (const fs::path& file : beside) {
    for (const char* lock : kLockFiles) {
      if (archive::EqualsIgnoringCase(archive::PathText(file.filename()), lock)) {
        found.push_back(file);
      }
    }
  }
  return found;
}

char HexDigit(std::size_t value) { return "0123456789ABCDEF"[value & 15]; }

// The secondary index files beside a table that may cover field number `field` (1-based):
// TABLE.Xnn/.Ynn for an index on field nn (hexadecimal), and the composite ones
// (TABLE.XGn/.YGn), which may hold any field.
std::vector<fs::path> IndexFilesOn(const fs::path& table, const std::vector<fs::path>& beside,
                                   std::size_t field) {
  const std::string stem = archive::PathText(table.stem());
  const std::string number{HexDigit(field >> 4), HexDigit(field)};
  std::vector<fs::path> found;
  for (const fs::path& file : beside) {
    if (!archive::EqualsIgnoringCase(archive::PathText(file.stem()), stem)) continue;
    std::string extension = archive::LowerExtension(file);
    if (extension.size() != 3 || (extension[0] != 'x' && extension[0] != 'y')) continue;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    if (extension.substr(1) == number || extension[1] == 'G') found.push_back(file);
  }
  return found;
}

void CheckIndexes(const fs::path& table, const std::vector<fs::path>& beside,
                  const paradox::Layout& layout) {
  if (layout.code_field < layout.key_fields) {
    Refuse(RefusalKind::IndexOnCode, table,
           "the primary key holds " + layout.fields[layout.code_field].name);
  }
  const auto indexes = IndexFilesOn(table, beside, layout.code_field + 1);
  if (!indexes.empty()) {
    Refusal refusal;
    refusal.kind = RefusalKind::IndexOnCode;
    refusal.file = table;
    refusal.held = indexes.front();
    refusal.detail = archive::PathText(indexes.front().filename());
    throw TableRefused(refusal);
  }
}

void CheckLocks(const fs::path& table, const std::vector<fs::path>& beside, FileOperations& files) {
  if (KeptOpenByAnother(table, files) == true) {
    Refuse(RefusalKind::Locked, table, "another program has the table open");
  }
  for (const fs::path& lock : LockFilesAmong(beside)) {
    if (KeptOpenByAnother(lock, files) == true) {
      Refusal refusal;
      refusal.kind = RefusalKind::Locked;
      refusal.file = table;
      refusal.held = lock;
      refusal.detail = archive::PathText(lock.filename()) + " is held open";
      throw TableRefused(refusal);
    }
  }
}

// Writes the backup and the new table beside the old one, proves the new one, records the
// change as about to happen, and puts the new table in the old one's place. `changed` is the
// old table `old` with one field changed. Whatever it made is taken away again when it
// refuses; `change.backup` is set once the backup has its name.
void ReplaceChecked(const fs::path& table, std::span<const std::uint8_t> old,
                    std::span<const std::uint8_t> changed, FieldChange& change,
                    const Moment& moment, JournalPlan& journal, FileOperations& files) {
  const fs::path backup_made = TemporaryPath(table, kBackupInTheMaking);
  const fs::path fresh = TemporaryPath(table, kNewTable);
  try {
    std::string error;
    // Both files on their way to the disk together; each flushed before it is trusted.
    if (files.CreateNew(backup_made, old, Flush::Started, error) != CreateResult::Created) {
      Refuse(RefusalKind::WriteFailed, table,
             "cannot write the backup " + archive::PathText(backup_made) +
                 (error.empty() ? "" : " (" + error + ")"));
    }
    if (files.CreateNew(fresh, changed, Flush::Started, error) != CreateResult::Created) {
      Refuse(RefusalKind::WriteFailed, table,
             "cannot write the new table " + archive::PathText(fresh) +
                 (error.empty() ? "" : " (" + error + ")"));
    }
    if (!files.FlushFile(backup_made, error)) {
      Refuse(RefusalKind::WriteFailed, table,
             "cannot write the backup " + archive::PathText(backup_made) + " (" + error + ")");
    }
    if (!files.FlushFile(fresh, error)) {
      Refuse(RefusalKind::WriteFailed, table,
             "cannot write the new table " + archive::PathText(fresh) + " (" + error + ")");
    }
    const std::span<const std::uint8_t> whole[] = {changed};
    const std::optional<bool> read_back = files.Holds(fresh, whole, error);
    if (read_back != true) {
      Refuse(RefusalKind::WriteFailed, table,
             read_back ? "the new table read back differs from what was meant"
                       : "cannot read the new table back (" + error + ")");
    }
    change.backup = PlaceBackup(table, backup_made, moment, files);
    journal.Before(change, files);
    // Just before the replace, under the lock: the table on the disk is still the old one,
    // nothing else wrote to it meanwhile.
    const std::span<const std::uint8_t> old_table[] = {old};
    if (files.Holds(table, old_table, error) != true) {
      Refuse(RefusalKind::ChangedMeanwhile, table);
    }
    if (!files.Replace(fresh, table, error)) {
      Refuse(RefusalKind::WriteFailed, table,
             "cannot put the new table in place of the old one (" + error + ")");
    }
  } catch (const TableRefused&) {
    files.Remove(fresh);
    files.Remove(backup_made);
    if (!change.backup.empty()) files.Remove(change.backup);
    change.backup.clear();
    journal.TakeBack(files);
    throw;
  }
}

}  // namespace

ServerTable ReadParadoxTable(const fs::path& file, std::span<const std::uint8_t> bytes,
                             TableSubject subject, FileOperations& files) {
  const paradox::Layout layout = LayoutOf(file, bytes, subject);
  ServerTable table;
  table.file = file;
  table.kind = TableKind::Paradox;
  table.subject = subject;
  table.highest_code = paradox::HighestValue(layout.fields[layout.code_field].type);
  const paradox::Field& name = layout.fields[layout.name_field];
  // The names are converted a few hundred at a time (see GbkNamesToUtf8), into the records.
  constexpr std::size_t kPiece = 256;
  std::vector<std::string_view> names;
  names.reserve(kPiece);
  table.records.reserve(layout.records.size());
  for (std::size_t first = 0; first < layout.records.size(); first += kPiece) {
    const std::size_t end = std::min(first + kPiece, layout.records.size());
    names.clear();
    for (std::size_t i = first; i < end; ++i) {
      names.push_back(
          paradox::AlphaText(bytes.subspan(layout.records[i] + name.offset, name.size)));
    }
    std::vector<std::string> utf8_names = GbkNamesToUtf8(names);
    for (std::size_t i = first; i < end; ++i) {
      TableRecord& record = table.records.emplace_back();
      record.position = static_cast<std::int64_t>(i) + 1;
      record.name = std::move(utf8_names[i - first]);
      ReadValues(layout, bytes, i, record);
    }
  }
  // A running server keeps the table open; a write refuses while it can be seen to, and warns
  // where it cannot be seen. A table only glanced at (another writer's read before it waits for
  // the lock, a window) is no server. While a write of ours holds the table's lock, the table
  // is open in that write, which is no server either (it looks again under the lock).
  const std::optional<bool> held = KeptOpenByAnother(file, files);
  if (held == true && files.HeldOpenByAnother(LockPath(file)) != true) {
    table.warnings.push_back(
        "another program has the table open: stop it (a running server) "
        "before changing a code");
  }
  table.open_elsewhere_unseen = !held.has_value();
  for (const fs::path& lock : LockFilesAmong(FilesBeside(file))) {
    const std::optional<bool> lock_held = KeptOpenByAnother(lock, files);
    if (lock_held == false) continue;  // left by a server that stopped
    if (!lock_held) table.open_elsewhere_unseen = true;
    table.warnings.push_back(archive::PathText(lock.filename()) +
                             (lock_held ? std::string(" is held open by a server")
                                        : std::string(" is beside the table")) +
                             ": if a server has the table open, stop it before changing a code");
  }
  if (!held.has_value()) {
    table.warnings.push_back(
        "whether another program has the table open cannot be seen here (a table of another "
        "user): if a server has it open, stop it before changing a code");
  }
  return table;
}

FieldChange WriteParadoxCode(const fs::path& file, std::vector<std::uint8_t> bytes,
                             const FieldWrite& write, FileOperations& files, const Moment& moment,
                             JournalPlan& journal) {
  const paradox::Layout layout = LayoutOf(file, bytes, write.subject);
  if (write.position < 1 || static_cast<std::size_t>(write.position) > layout.records.size()) {
    Refusal refusal;
    refusal.kind = RefusalKind::NoSuchRecord;
    refusal.file = file;
    refusal.position = write.position;
    refusal.detail = "it has " + std::to_string(layout.records.size()) + " records";
    throw TableRefused(refusal);
  }
  const std::size_t index = static_cast<std::size_t>(write.position - 1);
  const TableRecord record = RecordAt(layout, bytes, index);
  const paradox::Field& code = layout.fields[layout.code_field];
  CheckWrite(file, record, write, paradox::HighestValue(code.type));
  CheckWritable(file, files);
  const std::vector<fs::path> beside = FilesBeside(file);
  CheckIndexes(file, beside, layout);
  CheckLocks(file, beside, files);

  FieldChange change;
  change.time = moment.utc;
  change.subject = write.subject;
  change.position = write.position;
  change.name = record.name;
  change.old_code = record.code;
  change.new_code = write.value;

  // The old table's bytes become the new table's: only the field changes.
  std::vector<std::uint8_t> changed = bytes;
  const std::size_t at = layout.records[index] + code.offset;
  const std::vector<std::uint8_t> field = paradox::EncodeValue(code.type, code.size, write.value);
  std::copy(field.begin(), field.end(), changed.begin() + static_cast<std::ptrdiff_t>(at));
  ReplaceChecked(file, bytes, changed, change, moment, journal, files);
  if (auto problem = journal.After(files)) {
    Refuse(RefusalKind::JournalFailed, file,
           *problem + "; its line stays marked " + (journal.is_undo() ? "undoing" : "pending") +
               " until the next write or undo settles it; the backup is " +
               archive::PathText(change.backup));
  }
  return change;
}

}  // namespace pelorin::server_tables::detail
