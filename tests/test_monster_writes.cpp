// The one write to a monster table: only the field's bytes change, the backup is the old
// table, the journal records the change and undo restores the table exactly; a failure at any
// step leaves the old table as it was; every refusal writes nothing.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <functional>
#include <utility>

#include "archive/path_text.h"
#include "monster_fixture.h"
#include "monsters/file_operations.h"
#include "monsters/monster_table.h"
#include "support/paradox_writer.h"

namespace pelorin::monsters {
namespace {

using namespace testing;
namespace fs = std::filesystem;
namespace pw = paradox_writer;
using Clock = std::chrono::system_clock;

const Clock::time_point kNoon = Clock::from_time_t(1797163200);  // 2026-12-13 12:00:00 UTC

// The system's file operations, failing or corrupting where a test asks: the creation, flush or
// read of a file whose name holds a text, or a replace.
class FailingFiles : public FileOperations {
 public:
  std::string fail_create;             // a file whose name holds this cannot be made or added to
  std::string fail_read;               // ... cannot be read
  std::string corrupt_read;            // ... reads back with one byte changed
  std::string fail_flush;              // ... cannot be flushed to the disk
  std::function<void()> before_flush;  // runs once, as the new files are about to be flushed
  bool fail_replace = false;

  std::optional<Bytes> Read(const fs::path& file, std::string& error) override {
    if (Matches(file, fail_read)) {
      error = "injected read failure";
      return std::nullopt;
    }
    auto bytes = system_.Read(file, error);
    if (bytes && Matches(file, corrupt_read) && !bytes->empty()) (*bytes)[bytes->size() / 2] ^= 1;
    return bytes;
  }
  std::optional<bool> Holds(const fs::path& file, BytePieces pieces, std::string& error) override {
    if (!Matches(file, fail_read) && !Matches(file, corrupt_read)) {
      return system_.Holds(file, pieces, error);
    }
    const auto bytes = Read(file, error);
    if (!bytes) return std::nullopt;
    bool given = false;
    return ChunksEqual(pieces, [&](std::span<std::uint8_t> buffer) {
      // The whole file in one chunk (the tests' tables are small).
      const std::size_t size = given ? 0 : bytes->size();
      EXPECT_LE(size, buffer.size());
      std::copy_n(bytes->begin(), std::min(size, buffer.size()), buffer.begin());
      given = true;
      return std::optional<std::size_t>(std::min(size, buffer.size()));
    });
  }
  CreateResult CreateNew(const fs::path& file, std::span<const std::uint8_t> bytes, Flush flush,
                         std::string& error) override {
    if (Matches(file, fail_create)) {
      error = "injected write failure";
      return CreateResult::Failed;
    }
    return system_.CreateNew(file, bytes, flush, error);
  }
  bool FlushFile(const fs::path& file, std::string& error) override {
    if (before_flush) std::exchange(before_flush, nullptr)();
    if (Matches(file, fail_flush)) {
      error = "injected flush failure";
      return false;
    }
    return system_.FlushFile(file, error);
  }
  bool Append(const fs::path& file, std::span<const std::uint8_t> bytes,
              std::string& error) override {
    if (Matches(file, fail_create)) {
      error = "injected write failure";
      return false;
    }
    return system_.Append(file, bytes, error);
  }
  bool Replace(const fs::path& replacement, const fs::path& target, std::string& error) override {
    if (fail_replace) {
      error = "injected replace failure";
      return false;
    }
    return system_.Replace(replacement, target, error);
  }
  void Remove(const fs::path& file) override { system_.Remove(file); }
  std::optional<std::string> ReadOnlyReason(const fs::path& file) override {
    return system_.ReadOnlyReason(file);
  }
  bool HeldOpenByAnother(const fs::path& file) override { return system_.HeldOpenByAnother(file); }

 private:
  static bool Matches(const fs::path& file, const std::string& text) {
    return !text.empty() && archive::PathText(file.filename()).find(text) != std::string::npos;
  }
  FileOperations& system_ = SystemFileOperations();
};

pw::TableOptions SmallTable(std::uint8_t code_type) {
  pw::TableOptions options;
  options.fields = pw::MonsterFields(code_type, code_type == pw::kLong);
  options.records_per_block = 2;
  options.block_numbers = {3, 1};
  options.free_blocks = {2};
  options.records = {{kChickenGbk, 10}, {kDeerGbk, std::nullopt}, {kFullNameGbk, 176}};
  return options;
}

RefusalKind KindOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TableRefused& refused) {
    return refused.refusal().kind;
  }
  ADD_FAILURE() << "not refused";
  return RefusalKind::Damaged;
}

std::vector<std::string> JournalLines(const fs::path& table) {
  const Bytes bytes = ReadBytes(JournalPath(table));
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line[0] != '#') lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  return lines;
}

class ParadoxWrite : public ::testing::TestWithParam<std::uint8_t> {
 protected:
  ParadoxWrite() : folder_("monster-writes") {
    options_ = SmallTable(GetParam());
    old_ = pw::WriteTable(options_);
    WriteBytes(table(), old_);
  }
  fs::path table() const { return folder_ / "Monster.DB"; }
  // The file offset of record `index`'s Appr.
  std::size_t CodeAt(std::size_t index) const {
    return pw::RecordOffset(options_, index) + pw::FieldOffset(options_.fields, "Appr");
  }
  std::size_t CodeSize() const { return GetParam() == pw::kLong ? 4 : 2; }
  // The old table with record `index`'s code set to `code`, made by the test's own writer.
  Bytes OldWith(std::size_t index, std::optional<std::int64_t> code) const {
    Bytes expected = old_;
    const Bytes field = pw::FieldBytes(code, CodeSize());
    std::copy(field.begin(), field.end(), expected.begin() + static_cast<long>(CodeAt(index)));
    return expected;
  }
  void ExpectUntouched() {
    EXPECT_EQ(ReadBytes(table()), old_);
    EXPECT_FALSE(fs::exists(folder_ / "Monster.DB.pelorin-new"));
    EXPECT_FALSE(fs::exists(JournalPath(table())));
  }

  TempFolder folder_;
  pw::TableOptions options_;
  Bytes old_;
};

TEST_P(ParadoxWrite, OnlyTheFieldChangesAndUndoRestoresTheTableExactly) {
  FailingFiles files;
  const CodeChange change = SetMonsterCode(table(), {3, 4321, kFullNameUtf8}, files, kNoon);
  EXPECT_EQ(change.position, 3);
  EXPECT_EQ(change.name, kFullNameUtf8);
  EXPECT_EQ(change.old_code, 176);
  EXPECT_EQ(change.new_code, 4321);
  EXPECT_EQ(change.time, "2026-12-13T12:00:00Z");

  const Bytes now = ReadBytes(table());
  EXPECT_EQ(now, OldWith(2, 4321));
  std::size_t differing = 0;
  for (std::size_t i = 0; i < now.size(); ++i) differing += now[i] != old_[i];
  EXPECT_GE(differing, 1u);
  EXPECT_LE(differing, CodeSize());
  EXPECT_EQ(ReadBytes(change.backup), old_);
  EXPECT_EQ(change.backup.parent_path(), folder_.path());
  EXPECT_EQ(OpenMonsterTable(table()).records[2].code, 4321);

  // The journal is all undo needs: a later call, as after a restart.
  ASSERT_EQ(JournalLines(table()).size(), 1u);
  const auto listed = JournalChanges(table());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].backup, change.backup);
  EXPECT_EQ(listed[0].old_code, 176);
  const CodeChange undone = UndoLastChange(table(), files, kNoon + std::chrono::seconds(5));
  EXPECT_EQ(undone.old_code, 4321);
  EXPECT_EQ(undone.new_code, 176);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(ReadBytes(undone.backup), OldWith(2, 4321));
  EXPECT_TRUE(JournalLines(table()).empty());
  EXPECT_EQ(KindOf([&] { UndoLastChange(table(), files, kNoon); }), RefusalKind::NothingToUndo);
}

TEST_P(ParadoxWrite, NullCodeSetAndRestored) {
  FailingFiles files;
  SetMonsterCode(table(), {2, 0, "鹿"}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(1, 0));
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(OpenMonsterTable(table()).records[1].code, std::nullopt);
}

TEST_P(ParadoxWrite, TwoWritesInOneSecondKeepBothBackups) {
  FailingFiles files;
  const CodeChange first = SetMonsterCode(table(), {1, 11, std::nullopt}, files, kNoon);
  const CodeChange second = SetMonsterCode(table(), {1, 12, std::nullopt}, files, kNoon);
  EXPECT_NE(first.backup, second.backup);
  EXPECT_EQ(ReadBytes(first.backup), old_);
  EXPECT_EQ(ReadBytes(second.backup), OldWith(0, 11));
  const auto lines = JournalLines(table());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "2026-12-13T12:00:00Z\t1\t鸡\t10\t11\t" + archive::PathText(first.backup.filename()));
  // Undone in the reverse order, back to the first table.
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 11));
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(ReadBytes(table()), old_);
}

TEST_P(ParadoxWrite, UndoSkipsAChangeNoLongerInPlace) {
  FailingFiles files;
  SetMonsterCode(table(), {1, 11, std::nullopt}, files, kNoon);
  SetMonsterCode(table(), {3, 12, std::nullopt}, files, kNoon);
  // Another program puts a code of its own into record 3.
  Bytes changed = ReadBytes(table());
  const Bytes other = pw::FieldBytes(99, CodeSize());
  std::copy(other.begin(), other.end(), changed.begin() + static_cast<long>(CodeAt(2)));
  WriteBytes(table(), changed);

  const CodeChange undone = UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(undone.position, 1);
  const auto records = OpenMonsterTable(table()).records;
  EXPECT_EQ(records[0].code, 10);
  EXPECT_EQ(records[2].code, 99);
  EXPECT_EQ(JournalLines(table()).size(), 1u);
  EXPECT_EQ(KindOf([&] { UndoLastChange(table(), files, kNoon); }), RefusalKind::NothingToUndo);
}

// A change is added to the journal as one line; a power cut or a full disk can leave part of
// one at the end. That part is no change (a cut "4321" would read as "43"), and the next change
// replaces it.
TEST_P(ParadoxWrite, AJournalLineCutShortIsNotTrustedAndIsReplaced) {
  FailingFiles files;
  const CodeChange first = SetMonsterCode(table(), {1, 11, std::nullopt}, files, kNoon);
  const Bytes whole = ReadBytes(JournalPath(table()));
  const std::string cut = "2026-12-13T12:00:01Z\t3\t" + kFullNameUtf8 + "\t176\t43";
  Bytes torn = whole;
  torn.insert(torn.end(), cut.begin(), cut.end());
  WriteBytes(JournalPath(table()), torn);

  const auto listed = JournalChanges(table());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].new_code, 11);

  const CodeChange second = SetMonsterCode(table(), {3, 4321, std::nullopt}, files, kNoon);
  const Bytes now = ReadBytes(JournalPath(table()));
  ASSERT_GE(now.size(), whole.size());
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), now.begin()));
  const auto lines = JournalLines(table());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "2026-12-13T12:00:00Z\t3\t" + kFullNameUtf8 + "\t176\t4321\t" +
                          archive::PathText(second.backup.filename()));
  UndoLastChange(table(), files, kNoon);
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(ReadBytes(first.backup), old_);
}

// The table is already changed when its journal cannot be added to: the write says so and
// where the backup is, and the backup holds the old table.
TEST_P(ParadoxWrite, JournalFailureAfterTheChangeNamesTheBackup) {
  FailingFiles files;
  files.fail_create = "pelorin-journal";
  try {
    SetMonsterCode(table(), {3, 4321, std::nullopt}, files, kNoon);
    ADD_FAILURE() << "not refused";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::JournalFailed);
    EXPECT_NE(refused.refusal().Message().find(".bak"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(table()), OldWith(2, 4321));
  const auto names = FileNames(folder_.path());
  const auto backup = std::find_if(names.begin(), names.end(),
                                   [](const std::string& name) { return name.ends_with(".bak"); });
  ASSERT_NE(backup, names.end());
  EXPECT_EQ(ReadBytes(folder_.path() / *backup), old_);
}

// Another program writes to the table while the new one is being made: the write refuses and
// keeps the other program's table, whatever byte it changed.
TEST_P(ParadoxWrite, ATableChangedMeanwhileIsNotReplaced) {
  // The header's first byte, one in the middle and the file's last byte, far from the field.
  for (std::size_t changed : {std::size_t{0}, old_.size() / 2, old_.size() - 1}) {
    SCOPED_TRACE("byte " + std::to_string(changed));
    Bytes theirs = old_;
    theirs[changed] ^= 0x40;
    FailingFiles files;
    files.before_flush = [&] { WriteBytes(table(), theirs); };
    EXPECT_EQ(KindOf([&] {
                SetMonsterCode(table(), {3, 4321, std::nullopt}, files, kNoon);
              }),
              RefusalKind::ChangedMeanwhile);
    EXPECT_EQ(ReadBytes(table()), theirs);
    EXPECT_FALSE(fs::exists(folder_.path() / "Monster.DB.pelorin-new"));
    EXPECT_FALSE(fs::exists(JournalPath(table())));
    WriteBytes(table(), old_);
  }
}

struct FailureCase {
  const char* name;
  std::function<void(FailingFiles&)> inject;
  RefusalKind kind;
};

class ParadoxFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ParadoxFailure, LeavesTheOldTableUntouched) {
  TempFolder folder("monster-failures");
  const pw::TableOptions options = SmallTable(pw::kShort);
  const Bytes old = pw::WriteTable(options);
  const fs::path table = folder / "Monster.DB";
  WriteBytes(table, old);
  FailingFiles files;
  GetParam().inject(files);
  EXPECT_EQ(KindOf([&] {
              SetMonsterCode(table, {3, 4321, std::nullopt}, files, kNoon);
            }),
            GetParam().kind);
  EXPECT_EQ(ReadBytes(table), old);
  EXPECT_FALSE(fs::exists(folder / "Monster.DB.pelorin-new"));
  EXPECT_FALSE(fs::exists(JournalPath(table)));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ParadoxFailure,
    ::testing::Values(
        FailureCase{"Backup", [](FailingFiles& f) { f.fail_create = ".bak"; },
                    RefusalKind::WriteFailed},
        FailureCase{"BackupFlush", [](FailingFiles& f) { f.fail_flush = ".bak"; },
                    RefusalKind::WriteFailed},
        FailureCase{"TemporaryFlush", [](FailingFiles& f) { f.fail_flush = "pelorin-new"; },
                    RefusalKind::WriteFailed},
        FailureCase{"TemporaryWrite", [](FailingFiles& f) { f.fail_create = "pelorin-new"; },
                    RefusalKind::WriteFailed},
        FailureCase{"ReadBack", [](FailingFiles& f) { f.fail_read = "pelorin-new"; },
                    RefusalKind::WriteFailed},
        FailureCase{"ReadBackDiffers", [](FailingFiles& f) { f.corrupt_read = "pelorin-new"; },
                    RefusalKind::WriteFailed},
        FailureCase{"Replace", [](FailingFiles& f) { f.fail_replace = true; },
                    RefusalKind::WriteFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ParadoxWrite, RefusalsWriteNothing) {
  FailingFiles files;
  struct Case {
    const char* name;
    SetCodeRequest request;
    RefusalKind kind;
  };
  const std::int64_t too_high = GetParam() == pw::kLong ? 2147483648LL : 32768;
  const Case cases[] = {
      {"another name", {3, 5, "鸡"}, RefusalKind::NameDiffers},
      {"negative", {3, -1, std::nullopt}, RefusalKind::CodeOutOfRange},
      {"too high", {3, too_high, std::nullopt}, RefusalKind::CodeOutOfRange},
      {"same code", {3, 176, std::nullopt}, RefusalKind::SameCode},
      {"no record 0", {0, 5, std::nullopt}, RefusalKind::NoSuchRecord},
      {"no record 4", {4, 5, std::nullopt}, RefusalKind::NoSuchRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KindOf([&] { SetMonsterCode(table(), c.request, files, kNoon); }), c.kind);
    ExpectUntouched();
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"Monster.DB"});
  }
  // The highest code fits.
  SetMonsterCode(table(), {3, too_high - 1, std::nullopt}, files, kNoon);
  EXPECT_EQ(OpenMonsterTable(table()).records[2].code, too_high - 1);
}

TEST_P(ParadoxWrite, ReadOnlyTableRefused) {
  fs::permissions(table(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
            }),
            RefusalKind::ReadOnly);
  fs::permissions(table(), fs::perms::owner_write, fs::perm_options::add);
  ExpectUntouched();
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"Monster.DB"});
}

TEST_P(ParadoxWrite, SecondaryIndexOnTheCodeRefused) {
  FailingFiles files;
  // Appr is field 4 of the short table and field 5 of the long one (Color comes first).
  const std::string appr_field = GetParam() == pw::kLong ? "05" : "04";
  for (const std::string& index :
       {"Monster.X" + appr_field, "MONSTER.y" + appr_field, std::string("Monster.XG0")}) {
    SCOPED_TRACE(index);
    WriteBytes(folder_ / index, {1});
    EXPECT_EQ(KindOf([&] {
                SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
              }),
              RefusalKind::IndexOnCode);
    EXPECT_EQ(ReadBytes(table()), old_);
    fs::remove(folder_ / index);
  }
  // An index on another field (Race, field 2) stays right whatever Appr holds.
  WriteBytes(folder_ / "Monster.X02", {1});
  WriteBytes(folder_ / "Monster.Y02", {1});
  SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}

TEST_P(ParadoxWrite, PrimaryKeyHoldingTheCodeRefused) {
  options_.file_type = 0;
  options_.key_fields = GetParam() == pw::kLong ? 5 : 4;
  old_ = pw::WriteTable(options_);
  WriteBytes(table(), old_);
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
            }),
            RefusalKind::IndexOnCode);
  ExpectUntouched();
}

#ifdef _WIN32
// A running server holds the table, or the database engine's lock files, open.
TEST_P(ParadoxWrite, HeldOpenByAnotherProgramRefused) {
  FailingFiles files;
  WriteBytes(folder_ / "PDOXUSRS.LCK", {0});
  for (const fs::path& held : {table(), folder_ / "PDOXUSRS.LCK"}) {
    SCOPED_TRACE(archive::PathText(held));
    const HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(KindOf([&] {
                SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
              }),
              RefusalKind::Locked);
    CloseHandle(handle);
    ExpectUntouched();
  }
  // A lock file nobody holds is left by a server that stopped: the write goes ahead.
  SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}
#else
// Here a running Windows server cannot be seen: lock files only warn, and the write goes ahead.
TEST_P(ParadoxWrite, LockFilesOnlyWarnWhereOpenFilesCannotBeSeen) {
  FailingFiles files;
  WriteBytes(folder_ / "PARADOX.LCK", {0});
  EXPECT_EQ(OpenMonsterTable(table()).warnings.size(), 1u);
  SetMonsterCode(table(), {1, 5, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}
#endif

INSTANTIATE_TEST_SUITE_P(CodeTypes, ParadoxWrite, ::testing::Values(pw::kShort, pw::kLong),
                         [](const auto& info) {
                           return std::string(info.param == pw::kShort ? "Short" : "Long");
                         });

class SqliteWrite : public ::testing::TestWithParam<const char*> {
 protected:
  SqliteWrite() : folder_("monster-sqlite") { MakeSqliteTable(table(), kRows, GetParam()); }
  fs::path table() const { return folder_ / "Mir.DB"; }
  std::string JournalMode() {
    sqlite3* db = nullptr;
    sqlite3_open(archive::PathText(table()).c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    std::string mode;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
  }

  const std::vector<SqliteRow> kRows{
      {1, "鸡", 10}, {2, "鹿", std::nullopt}, {7, "鸡", 176}, {8, "牛魔王", 300}};
  TempFolder folder_;
};

TEST_P(SqliteWrite, SetsOneRowKeepsABackupAndUndoes) {
  FailingFiles files;
  const CodeChange change = SetMonsterCode(table(), {7, 4321, "鸡"}, files, kNoon);
  EXPECT_EQ(change.old_code, 176);
  std::vector<SqliteRow> expected = kRows;
  expected[2].code = 4321;
  EXPECT_EQ(SqliteRows(table()), expected);
  EXPECT_EQ(SqliteRows(change.backup), kRows);
  EXPECT_EQ(JournalMode(), GetParam());

  SetMonsterCode(table(), {2, 5, std::nullopt}, files, kNoon);
  UndoLastChange(table(), files, kNoon);
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(SqliteRows(table()), kRows);
  EXPECT_TRUE(JournalLines(table()).empty());
  EXPECT_EQ(JournalMode(), GetParam());
}

TEST_P(SqliteWrite, RefusalsWriteNothing) {
  FailingFiles files;
  struct Case {
    const char* name;
    SetCodeRequest request;
    RefusalKind kind;
  };
  const Case cases[] = {
      {"another name", {7, 5, "鹿"}, RefusalKind::NameDiffers},
      {"negative", {7, -3, std::nullopt}, RefusalKind::CodeOutOfRange},
      {"too high", {7, 2147483648LL, std::nullopt}, RefusalKind::CodeOutOfRange},
      {"no such rowid", {3, 5, std::nullopt}, RefusalKind::NoSuchRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KindOf([&] { SetMonsterCode(table(), c.request, files, kNoon); }), c.kind);
    EXPECT_EQ(SqliteRows(table()), kRows);
    EXPECT_FALSE(fs::exists(JournalPath(table())));
  }
}

TEST_P(SqliteWrite, LockedDatabaseRefused) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(archive::PathText(table()).c_str(), &other), SQLITE_OK);
  Exec(other, "BEGIN IMMEDIATE");
  FailingFiles files;
  try {
    SetMonsterCode(table(), {7, 5, std::nullopt}, files, kNoon);
    ADD_FAILURE() << "written while locked";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::Locked);
    EXPECT_NE(std::string(refused.what()).find("database is locked"), std::string::npos);
  }
  Exec(other, "ROLLBACK");
  sqlite3_close(other);
  EXPECT_EQ(SqliteRows(table()), kRows);
  EXPECT_FALSE(fs::exists(JournalPath(table())));
}

TEST_P(SqliteWrite, ReadOnlyFileRefused) {
  fs::permissions(table(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetMonsterCode(table(), {7, 5, std::nullopt}, files, kNoon);
            }),
            RefusalKind::ReadOnly);
  fs::permissions(table(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(SqliteRows(table()), kRows);
}

TEST_P(SqliteWrite, JournalOrBackupFailureRollsBack) {
  for (const char* step : {".bak", "pelorin-journal"}) {
    SCOPED_TRACE(step);
    FailingFiles files;
    files.fail_create = step;
    EXPECT_EQ(KindOf([&] {
                SetMonsterCode(table(), {7, 5, std::nullopt}, files, kNoon);
              }),
              RefusalKind::WriteFailed);
    EXPECT_EQ(SqliteRows(table()), kRows);
  }
}

INSTANTIATE_TEST_SUITE_P(JournalModes, SqliteWrite, ::testing::Values("delete", "wal"));

}  // namespace
}  // namespace pelorin::monsters
