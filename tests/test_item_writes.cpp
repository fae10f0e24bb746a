// The one write to an item table, stopped before each of its file operations (as a kill would
// stop it) and with a second writer started before each: the table is the old one or the new
// one, the journal lists exactly what the table holds, undo brings back the old table, and in an
// SQLite file the monster table beside it never changes.
#include <gtest/gtest.h>

#include "item_fixture.h"
#include "monster_fixture.h"
#include "server_tables/server_table.h"
#include "support/paradox_writer.h"
#include "write_faults.h"

namespace pelorin::server_tables {
namespace {

using namespace testing;
namespace pw = paradox_writer;

constexpr TableSubject kItems = TableSubject::Items;

// A number (N) Looks among long records, chained out of file order.
pw::TableOptions NumberLooksTable() {
  pw::TableOptions options;
  options.fields = pw::ItemFields(pw::ItemLayout::NumberLooks, pw::kNumber);
  options.value_field = "Looks";
  options.records_per_block = 2;
  options.block_numbers = {3, 1};
  options.free_blocks = {2};
  options.records = {{kChickenGbk, 10}, {kDeerGbk, std::nullopt}, {kFullNameGbk, 176}};
  return options;
}

class ParadoxItemWrite : public ::testing::Test {
 protected:
  ParadoxItemWrite() : folder_("item-writes") {
    options_ = NumberLooksTable();
    old_ = pw::WriteTable(options_);
    changed_ = With(3, 4321);
  }
  fs::path table() const { return folder_ / "StdItems.DB"; }
  // The old table with record `position`'s Looks set, by the test's own writer.
  Bytes With(std::size_t position, std::optional<std::int64_t> looks) const {
    pw::TableOptions options = options_;
    options.records[position - 1].code = looks;
    return pw::WriteTable(options);
  }
  void Reset() {
    RemoveAllBut(folder_.path(), "");
    WriteBytes(table(), old_);
  }

  TempFolder folder_;
  pw::TableOptions options_;
  Bytes old_;
  Bytes changed_;
};

TEST_F(ParadoxItemWrite, AStopAtEveryStepOfAChangeLeavesTheOldOrTheNewTable) {
  AtEveryStop([&] { Reset(); },
              [&](FailingFiles& files) {
                SetFieldValue(table(), kItems, {3, 4321, std::nullopt}, files, kNoon);
              },
              [&] {
                const Bytes now = ReadBytes(table());
                ASSERT_TRUE(now == old_ || now == changed_);
                FailingFiles next;
                if (now == changed_) {
                  const FieldChange undone = UndoLastChange(table(), next, kNoon);
                  EXPECT_EQ(undone.subject, kItems);
                  EXPECT_EQ(undone.old_code, 4321);
                  EXPECT_EQ(undone.new_code, 176);
                  EXPECT_EQ(ReadBytes(table()), old_);
                } else {
                  EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                            RefusalKind::NothingToUndo);
                }
                EXPECT_TRUE(JournalLines(table()).empty());
                ExpectOnlyWholeBackups(folder_.path(), {old_, changed_});
              });
}

TEST_F(ParadoxItemWrite, AStopAtEveryStepOfAnUndoLeavesTheOldOrTheNewTable) {
  AtEveryStop(
      [&] {
        Reset();
        FailingFiles files;
        SetFieldValue(table(), kItems, {3, 4321, std::nullopt}, files, kNoon);
      },
      [&](FailingFiles& files) { UndoLastChange(table(), files, kNoon); },
      [&] {
        const Bytes now = ReadBytes(table());
        ASSERT_TRUE(now == old_ || now == changed_);
        FailingFiles next;
        if (now == changed_) {
          EXPECT_EQ(UndoLastChange(table(), next, kNoon).position, 3);
        } else {
          EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                    RefusalKind::NothingToUndo);
        }
        EXPECT_EQ(ReadBytes(table()), old_);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectOnlyWholeBackups(folder_.path(), {old_, changed_});
      });
}

// A second writer (of another record) started before each file operation of the first: it
// goes first, waits its turn, or gives up saying so; no change is lost or reported falsely.
TEST_F(ParadoxItemWrite, TwoWritersTakeTurnsWhereverTheSecondStarts) {
  for (int at = 0;; ++at) {
    SCOPED_TRACE("second writer before operation " + std::to_string(at));
    Reset();
    FailingFiles first;
    bool reached = false;
    bool second_done = false;
    first.before_operation = [&](int number) {
      if (number != at) return;
      reached = true;
      FailingFiles second;
      try {
        SetFieldValue(table(), kItems, {1, 11, std::nullopt}, second, kNoon);
        second_done = true;
      } catch (const TableRefused& refused) {
        EXPECT_EQ(refused.refusal().kind, RefusalKind::Busy) << refused.what();
      }
    };
    SetFieldValue(table(), kItems, {3, 4321, std::nullopt}, first, kNoon);
    if (!reached) break;
    pw::TableOptions expected = options_;
    expected.records[2].code = 4321;
    if (second_done) expected.records[0].code = 11;
    EXPECT_EQ(ReadBytes(table()), pw::WriteTable(expected));
    EXPECT_EQ(JournalLines(table()).size(), second_done ? 2u : 1u);
    FailingFiles undo;
    EXPECT_EQ(UndoLastChange(table(), undo, kNoon).position, 3);
    if (second_done) {
      EXPECT_EQ(UndoLastChange(table(), undo, kNoon).position, 1);
    }
    EXPECT_EQ(ReadBytes(table()), old_);
  }
}

class SqliteItemWrite : public ::testing::Test {
 protected:
  SqliteItemWrite() : folder_("item-sqlite-writes") { Reset(); }
  fs::path table() const { return folder_ / "Mir.DB"; }
  void Reset() {
    RemoveAllBut(folder_.path(), "");
    MakeSqliteTable(table(), {{1, "鸡", 10}, {5, "牛魔王", 176}});
    AddSqliteItems(table(), {{1, "木剑", 5, 30}, {4, "屠龙", 5, 3475}});
    monsters_ = QuotedRows(table(), "Monster");
    items_ = QuotedRows(table(), "StdItems");
  }
  std::optional<std::int64_t> LooksOf4() const {
    return OpenServerTable(table(), kItems).records[1].code;
  }
  // The tables as they may be after a stop: the monster table never changed, the items old
  // or new.
  void ExpectOldOrNew() {
    EXPECT_EQ(QuotedRows(table(), "Monster"), monsters_);
    const auto looks = LooksOf4();
    EXPECT_TRUE(looks == 3475 || looks == 100) << looks.value_or(-1);
  }

  TempFolder folder_;
  std::vector<std::string> monsters_;
  std::vector<std::string> items_;
};

TEST_F(SqliteItemWrite, AStopAtEveryStepOfAChangeOrUndoLeavesTheOldOrTheNewTable) {
  AtEveryStop([&] { Reset(); },
              [&](FailingFiles& files) {
                SetFieldValue(table(), kItems, {4, 100, std::nullopt}, files, kNoon);
              },
              [&] {
                ExpectOldOrNew();
                FailingFiles next;
                if (LooksOf4() == 100) {
                  EXPECT_EQ(UndoLastChange(table(), next, kNoon).subject, kItems);
                } else {
                  EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                            RefusalKind::NothingToUndo);
                }
                EXPECT_EQ(QuotedRows(table(), "StdItems"), items_);
                EXPECT_EQ(QuotedRows(table(), "Monster"), monsters_);
                EXPECT_TRUE(JournalLines(table()).empty());
              });
  AtEveryStop(
      [&] {
        Reset();
        FailingFiles files;
        SetFieldValue(table(), kItems, {4, 100, std::nullopt}, files, kNoon);
      },
      [&](FailingFiles& files) { UndoLastChange(table(), files, kNoon); },
      [&] {
        ExpectOldOrNew();
        FailingFiles next;
        if (LooksOf4() == 100) {
          EXPECT_EQ(UndoLastChange(table(), next, kNoon).position, 4);
        } else {
          EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                    RefusalKind::NothingToUndo);
        }
        EXPECT_EQ(QuotedRows(table(), "StdItems"), items_);
        EXPECT_TRUE(JournalLines(table()).empty());
      });
}

// The second writer changes the monster table of the same file while the first changes the
// item table: both take the file's one lock in turn, and each table gets only its own change.
TEST_F(SqliteItemWrite, AMonsterWriterAndAnItemWriterTakeTurns) {
  for (int at = 0;; ++at) {
    SCOPED_TRACE("monster writer before operation " + std::to_string(at));
    Reset();
    FailingFiles first;
    bool reached = false;
    bool second_done = false;
    first.before_operation = [&](int number) {
      if (number != at) return;
      reached = true;
      FailingFiles second;
      try {
        SetFieldValue(table(), {5, 181, std::nullopt}, second, kNoon);
        second_done = true;
      } catch (const TableRefused& refused) {
        EXPECT_EQ(refused.refusal().kind, RefusalKind::Busy) << refused.what();
      }
    };
    SetFieldValue(table(), kItems, {4, 100, std::nullopt}, first, kNoon);
    if (!reached) break;
    EXPECT_EQ(LooksOf4(), 100);
    EXPECT_EQ(OpenServerTable(table()).records[1].code, second_done ? 181 : 176);
    const auto journal = JournalChanges(table());
    ASSERT_EQ(journal.size(), second_done ? 2u : 1u);
    FailingFiles undo;
    EXPECT_EQ(UndoLastChange(table(), undo, kNoon).subject, kItems);
    if (second_done) {
      EXPECT_EQ(UndoLastChange(table(), undo, kNoon).subject, TableSubject::Monsters);
    }
    EXPECT_EQ(QuotedRows(table(), "StdItems"), items_);
    EXPECT_EQ(QuotedRows(table(), "Monster"), monsters_);
  }
}

// An item change another program overwrote: undo says so and writes nothing; the restore the
// user agrees to puts the old Looks back in the item table, and the monster table stays as it was.
TEST_F(SqliteItemWrite, AnOverwrittenItemChangeIsRestoredOnlyWhenAskedAndOnlyInTheItemTable) {
  ASSERT_EQ(SetFieldValue(table(), kItems, {4, 100, std::string("屠龙")}).new_code, 100);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(reinterpret_cast<const char*>(table().u8string().c_str()), &db),
            SQLITE_OK);
  Exec(db, "UPDATE StdItems SET Looks = 222 WHERE rowid = 4");
  sqlite3_close(db);

  try {
    UndoLastChange(table());
    FAIL() << "an overwritten change was undone";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::LastChangeOverwritten);
    EXPECT_EQ(refused.refusal().old_code, 3475);
    EXPECT_EQ(refused.refusal().code_now, 222);
  }
  EXPECT_EQ(LooksOf4(), 222);

  const FieldChange restored = RestoreOverwrittenChange(table(), {4, 222});
  EXPECT_EQ(restored.subject, TableSubject::Items);
  EXPECT_EQ(LooksOf4(), 3475);
  EXPECT_EQ(QuotedRows(table(), "StdItems"), items_);
  EXPECT_EQ(QuotedRows(table(), "Monster"), monsters_);
  EXPECT_TRUE(JournalChanges(table()).empty());
}

}  // namespace
}  // namespace pelorin::server_tables
