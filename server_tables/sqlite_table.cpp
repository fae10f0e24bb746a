// An SQLite monster or item table: table Monster with its Name and Appr, or table StdItems with
// its Name, Looks and StdMode (one file may hold both), the rowid as each record's position.
// Values always travel as bound parameters (the table and field names are this program's own);
// the journal mode is never touched.
#include <sqlite3.h>

#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "archive/path_text.h"
#include "server_tables/table_kinds.h"

namespace pelorin::server_tables::detail {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another program's short transaction before calling the
// database locked.
constexpr int kBusyMilliseconds = 1000;

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinishStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinishStatement>;

bool IsBusy(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A failed call: locked, read-only, or else `otherwise` (a damaged table when reading, a failed
// write when writing).
[[noreturn]] void RefuseFor(const fs::path& file, sqlite3* db, int code,
                            RefusalKind otherwise = RefusalKind::Damaged) {
  if (IsBusy(code)) Refuse(RefusalKind::Locked, file, "database is locked");
  if (code == SQLITE_READONLY_ROLLBACK) {
    Refusal refusal;
    refusal.kind = RefusalKind::Interrupted;
    refusal.file = file;
    refusal.leftover = Leftover::HotJournal;
    refusal.put_back = fs::path(file).concat("-journal");
    refusal.detail = "a write to the database stopped half-way and left " +
                     archive::PathText(refusal.put_back.filename()) +
                     ", which only a program allowed to write the table can roll back: make the "
                     "table and its folder writable and open it again; nothing written";
    throw TableRefused(refusal);
  }
  if ((code & 0xFF) == SQLITE_READONLY) Refuse(RefusalKind::ReadOnly, file, sqlite3_errmsg(db));
  Refuse(otherwise, file, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

Database Open(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const std::string name = archive::PathText(file);
  const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (code != SQLITE_OK) Refuse(RefusalKind::CannotRead, file, sqlite3_errstr(code));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyMilliseconds);
  return db;
}

TableSubject OtherThan(TableSubject subject) {
  return subject == TableSubject::Items ? TableSubject::Monsters : TableSubject::Items;
}

// Whether the database has a table of that name (in any letter case, as SQLite finds it).
bool HasTable(sqlite3* db, std::string_view name) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                         "COLLATE NOCASE",
                         -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return false;
  }
  Statement statement(raw);
  sqlite3_bind_text(raw, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  return sqlite3_step(raw) == SQLITE_ROW;
}

// The names of the database's tables, ", " between them, in the order of their names.
std::string TableNames(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  std::string names;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                         -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return names;
  }
  Statement statement(raw);
  while (sqlite3_step(raw) == SQLITE_ROW) {
    if (const unsigned char* name = sqlite3_column_text(raw, 0)) {
      if (!names.empty()) names += ", ";
      names += reinterpret_cast<const char*>(name);
    }
  }
  return names;
}

Statement TryPrepare(sqlite3* db, const std::string& sql, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  return Statement(raw);
}

// A statement over the subject's table; a file without that table but with the other subject's
// is refused as that one.
Statement Prepare(const fs::path& file, sqlite3* db, TableSubject subject, const std::string& sql) {
  int code = SQLITE_OK;
  Statement statement = TryPrepare(db, sql, code);
  if (code != SQLITE_OK) {
    if (IsBusy(code) || code == SQLITE_READONLY_ROLLBACK) RefuseFor(file, db, code);
    if (!HasTable(db, TableName(subject)) && HasTable(db, TableName(OtherThan(subject)))) {
      Refusal refusal;
      refusal.kind = RefusalKind::OtherSubject;
      refusal.file = file;
      refusal.wanted = subject;
      refusal.found = OtherThan(subject);
      throw TableRefused(refusal);
    }
    Refusal refusal;
    refusal.kind = RefusalKind::NoTable;
    refusal.file = file;
    refusal.wanted = subject;
    refusal.detail = TableNames(db);
    throw TableRefused(refusal);
  }
  return statement;
}

// `sql` with {T} standing for the subject's table and {F} for its value field.
std::string Sql(TableSubject subject, std::string_view sql) {
  std::string out(sql);
  for (const auto& [mark, name] : {std::pair{std::string_view("{T}"), TableName(subject)},
                                   std::pair{std::string_view("{F}"), ValueFieldName(subject)}}) {
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at)) {
      out.replace(at, mark.size(), name);
      at += name.size();
    }
  }
  return out;
}

void Execute(const fs::path& file, sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) RefuseFor(file, db, code, RefusalKind::WriteFailed);
}

// A row's record. A value (Appr, Looks) that is no whole number is kept as text, so that the
// row is shown as unreadable and the rest of the table stays usable.
TableRecord RowRecord(sqlite3_stmt* row, std::int64_t position, int name_column, int code_column) {
  TableRecord record;
  record.position = position;
  if (const unsigned char* text = sqlite3_column_text(row, name_column)) {
    record.name.assign(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(row, name_column)));
  }
  switch (sqlite3_column_type(row, code_column)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      record.code = sqlite3_column_int64(row, code_column);
      break;
    case SQLITE_BLOB: {
      std::string described = "(";
      described += std::to_string(sqlite3_column_bytes(row, code_column));
      described += " bytes of binary data)";
      record.unreadable_code = std::move(described);
      break;
    }
    case SQLITE_FLOAT:
      record.unreadable_code = reinterpret_cast<const char*>(sqlite3_column_text(row, code_column));
      break;
    default: {
      // These texts are built piece by piece: GCC 12 at -O3 warns of an overlap (-Wrestrict) in
      // the sum of three strings here.
      const unsigned char* text = sqlite3_column_text(row, code_column);
      std::string quoted = "'";
      if (text != nullptr) quoted += reinterpret_cast<const char*>(text);
      quoted += '\'';
      record.unreadable_code = std::move(quoted);
      break;
    }
  }
  return record;
}

// Ends the transaction when a write stops half-way.
class Transaction {
 public:
  Transaction(const fs::path& file, sqlite3* db) : db_(db) { Execute(file, db, "BEGIN IMMEDIATE"); }
  ~Transaction() { Rollback(); }
  void Rollback() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    open_ = false;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit(const fs::path& file) {
    Execute(file, db_, "COMMIT");
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

// Copies the whole database into the new (empty) backup file through SQLite's backup
// interface, over a reading connection of its own: the writing connection's transaction
// (BEGIN IMMEDIATE) keeps every other writer out, so the copy is the table as it is before the
// change.
void CopyDatabase(const fs::path& table, const fs::path& backup, FileOperations& files) {
  const std::string name = archive::PathText(backup);
  Database source;
  try {
    source = Open(table, SQLITE_OPEN_READONLY);
  } catch (const TableRefused&) {
    files.Remove(backup);
    throw;
  }
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Database target(raw);
  if (code == SQLITE_OK) {
    sqlite3_backup* copy = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    code = copy == nullptr ? sqlite3_errcode(target.get()) : sqlite3_backup_step(copy, -1);
    if (copy != nullptr) {
      const int finished = sqlite3_backup_finish(copy);
      if (code == SQLITE_DONE) code = finished;
    }
  }
  if (code != SQLITE_OK && code != SQLITE_DONE) {
    const std::string why = target ? sqlite3_errmsg(target.get()) : sqlite3_errstr(code);
    target.reset();
    files.Remove(backup);
    Refuse(RefusalKind::WriteFailed, table, "cannot write the backup " + name + " (" + why + ")");
  }
}

}  // namespace

ServerTable ReadSqliteTable(const fs::path& file, TableSubject subject, FileOperations& files) {
  const bool writable = !files.ReadOnlyReason(file);
  Database db = Open(file, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
  // Items: StdMode beside, when the table has it.
  int with_mode = SQLITE_ERROR;
  Statement rows;
  if (subject == TableSubject::Items) {
    rows = TryPrepare(db.get(),
                      Sql(subject, "SELECT rowid, Name, {F}, StdMode FROM {T} ORDER BY rowid"),
                      with_mode);
    if (with_mode != SQLITE_OK && IsBusy(with_mode)) RefuseFor(file, db.get(), with_mode);
  }
  if (with_mode != SQLITE_OK) {
    rows = Prepare(file, db.get(), subject,
                   Sql(subject, "SELECT rowid, Name, {F} FROM {T} ORDER BY rowid"));
  }
  ServerTable table;
  table.file = file;
  table.kind = TableKind::Sqlite;
  table.subject = subject;
  table.highest_code = std::numeric_limits<std::int32_t>::max();
  int code = SQLITE_OK;
  while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
    TableRecord& record = table.records.emplace_back(
        RowRecord(rows.get(), sqlite3_column_int64(rows.get(), 0), 1, 2));
    if (with_mode == SQLITE_OK && sqlite3_column_type(rows.get(), 3) == SQLITE_INTEGER) {
      record.std_mode = sqlite3_column_int64(rows.get(), 3);
    }
  }
  if (code != SQLITE_DONE) RefuseFor(file, db.get(), code);
  return table;
}

FieldChange WriteSqliteCode(const fs::path& file, const FieldWrite& write, FileOperations& files,
                            const Moment& moment, JournalPlan& journal) {
  CheckWritable(file, files);
  Database db = Open(file, SQLITE_OPEN_READWRITE);
  Transaction transaction(file, db.get());

  Statement select = Prepare(file, db.get(), write.subject,
                             Sql(write.subject, "SELECT Name, {F} FROM {T} WHERE rowid = ?1"));
  sqlite3_bind_int64(select.get(), 1, write.position);
  const int found = sqlite3_step(select.get());
  if (found == SQLITE_DONE) {
    Refusal refusal;
    refusal.kind = RefusalKind::NoSuchRecord;
    refusal.file = file;
    refusal.position = write.position;
    throw TableRefused(refusal);
  }
  if (found != SQLITE_ROW) RefuseFor(file, db.get(), found);
  const TableRecord record = RowRecord(select.get(), write.position, 0, 1);
  select.reset();
  CheckWrite(file, record, write, std::numeric_limits<std::int32_t>::max());

  FieldChange change;
  change.time = moment.utc;
  change.subject = write.subject;
  change.position = write.position;
  change.name = record.name;
  change.old_code = record.code;
  change.new_code = write.value;
  const fs::path backup_made = TemporaryPath(file, kBackupInTheMaking);
  try {
    std::string error;
    if (files.CreateNew(backup_made, {}, Flush::Now, error) != CreateResult::Created) {
      Refuse(RefusalKind::WriteFailed, file,
             "cannot write the backup " + archive::PathText(backup_made) +
                 (error.empty() ? "" : " (" + error + ")"));
    }
    CopyDatabase(file, backup_made, files);
    change.backup = PlaceBackup(file, backup_made, moment, files);

    Statement update =
        Prepare(file, db.get(), write.subject,
                Sql(write.subject, "UPDATE {T} SET {F} = ?1 WHERE rowid = ?2 AND {F} IS ?3"));
    if (write.value) {
      sqlite3_bind_int64(update.get(), 1, *write.value);
    } else {
      sqlite3_bind_null(update.get(), 1);
    }
    sqlite3_bind_int64(update.get(), 2, write.position);
    if (record.code) {
      sqlite3_bind_int64(update.get(), 3, *record.code);
    } else {
      sqlite3_bind_null(update.get(), 3);
    }
    const int updated = sqlite3_step(update.get());
    if (updated != SQLITE_DONE) RefuseFor(file, db.get(), updated, RefusalKind::WriteFailed);
    if (sqlite3_changes(db.get()) != 1) {
      Refuse(RefusalKind::WriteFailed, file,
             "the update changed " + std::to_string(sqlite3_changes(db.get())) +
                 " rows instead of one");
    }
    update.reset();
    // The change is recorded as about to happen before the commit makes it.
    journal.Before(change, files);
    transaction.Commit(file);
  } catch (const TableRefused&) {
    transaction.Rollback();
    files.Remove(backup_made);
    if (!change.backup.empty()) files.Remove(change.backup);
    journal.TakeBack(files);
    throw;
  }
  if (auto problem = journal.After(files)) {
    Refuse(RefusalKind::JournalFailed, file,
           *problem + "; its line stays marked " + (journal.is_undo() ? "undoing" : "pending") +
               " until the next write or undo settles it; the backup is " +
               archive::PathText(change.backup));
  }
  return change;
}

}  // namespace pelorin::server_tables::detail
