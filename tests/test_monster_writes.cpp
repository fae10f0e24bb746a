// The one write to a monster table: only the field's bytes change, the backup is the old
// table, the journal records the change and undo restores the table exactly; a failure at any
// step leaves the old table as it was; every refusal writes nothing.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "archive/path_text.h"
#include "monster_fixture.h"
#include "server_tables/file_operations.h"
#include "server_tables/journal.h"
#include "server_tables/server_table.h"
#include "support/paradox_writer.h"
#include "write_faults.h"

namespace pelorin::server_tables {
namespace {

using namespace testing;
namespace fs = std::filesystem;
namespace pw = paradox_writer;
using Clock = std::chrono::system_clock;

pw::TableOptions SmallTable(std::uint8_t code_type) {
  pw::TableOptions options;
  options.fields = pw::MonsterFields(code_type, code_type == pw::kLong);
  options.records_per_block = 2;
  options.block_numbers = {3, 1};
  options.free_blocks = {2};
  options.records = {{kChickenGbk, 10}, {kDeerGbk, std::nullopt}, {kFullNameGbk, 176}};
  return options;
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
    return With(old_, index, code);
  }
  Bytes With(Bytes expected, std::size_t index, std::optional<std::int64_t> code) const {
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
  const FieldChange change = SetFieldValue(table(), {3, 4321, kFullNameUtf8}, files, kNoon);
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
  EXPECT_EQ(OpenServerTable(table()).records[2].code, 4321);

  // The journal is all undo needs: a later call, as after a restart.
  ASSERT_EQ(JournalLines(table()).size(), 1u);
  const auto listed = JournalChanges(table());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].backup, change.backup);
  EXPECT_EQ(listed[0].old_code, 176);
  const FieldChange undone = UndoLastChange(table(), files, kNoon + std::chrono::seconds(5));
  EXPECT_EQ(undone.old_code, 4321);
  EXPECT_EQ(undone.new_code, 176);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(ReadBytes(undone.backup), OldWith(2, 4321));
  EXPECT_TRUE(JournalLines(table()).empty());
  EXPECT_EQ(KindOf([&] { UndoLastChange(table(), files, kNoon); }), RefusalKind::NothingToUndo);
}

TEST_P(ParadoxWrite, NullCodeSetAndRestored) {
  FailingFiles files;
  SetFieldValue(table(), {2, 0, "鹿"}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(1, 0));
  UndoLastChange(table(), files, kNoon);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(OpenServerTable(table()).records[1].code, std::nullopt);
}

TEST_P(ParadoxWrite, TwoWritesInOneSecondKeepBothBackups) {
  FailingFiles files;
  const FieldChange first = SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  const FieldChange second = SetFieldValue(table(), {1, 12, std::nullopt}, files, kNoon);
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

// Another program puts a code of its own into the record of the last change: undo says so and
// writes nothing, rather than undo the change before it.
// Undo of a change another program overwrote since says what the change wrote and what the
// record holds now, and writes nothing; asked to restore all the same, it puts the old code
// back over exactly what the user was shown, after a backup, and takes the change's line out.
TEST_P(ParadoxWrite, AnOverwrittenChangeIsRestoredOnlyWhenAsked) {
  FailingFiles files;
  SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  SetFieldValue(table(), {3, 12, std::nullopt}, files, kNoon);
  const Bytes changed = With(OldWith(0, 11), 2, 99);
  WriteBytes(table(), changed);
  const auto names = FileNames(folder_.path());
  const Bytes journal = ReadBytes(JournalPath(table()));

  try {
    UndoLastChange(table(), files, kNoon);
    ADD_FAILURE() << "not refused";
  } catch (const TableRefused& refused) {
    const Refusal& facts = refused.refusal();
    EXPECT_EQ(facts.kind, RefusalKind::LastChangeOverwritten);
    EXPECT_EQ(facts.position, 3);
    EXPECT_EQ(facts.actual_name, facts.expected_name);
    EXPECT_EQ(facts.code, 12);
    EXPECT_EQ(facts.old_code, 176);
    EXPECT_EQ(facts.code_now, 99);
    const std::string message = refused.what();
    EXPECT_NE(message.find("record 3"), std::string::npos) << message;
    EXPECT_NE(message.find("176 -> 12"), std::string::npos) << message;
    EXPECT_NE(message.find("holds 99"), std::string::npos) << message;
    EXPECT_NE(message.find("nothing written"), std::string::npos) << message;
  }
  // Agreed to replace another code, or on another record: the table moved on since it was shown.
  for (const OverwrittenChange& stale :
       {OverwrittenChange{3, 98}, OverwrittenChange{3, {}}, OverwrittenChange{1, 99}}) {
    EXPECT_EQ(KindOf([&] { RestoreOverwrittenChange(table(), stale, files, kNoon); }),
              RefusalKind::ChangedMeanwhile);
  }
  EXPECT_EQ(ReadBytes(table()), changed);
  EXPECT_EQ(ReadBytes(JournalPath(table())), journal);
  EXPECT_EQ(FileNames(folder_.path()), names);

  const FieldChange restored = RestoreOverwrittenChange(table(), {3, 99}, files, kNoon);
  EXPECT_EQ(restored.position, 3);
  EXPECT_EQ(restored.old_code, 99);
  EXPECT_EQ(restored.new_code, 176);
  EXPECT_EQ(ReadBytes(restored.backup), changed);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 11));
  EXPECT_EQ(JournalLines(table()).size(), 1u);
  EXPECT_EQ(UndoLastChange(table(), files, kNoon).position, 1);
  EXPECT_EQ(ReadBytes(table()), old_);
}

// A kill before any file operation of a restore over another program's code leaves the table
// with that code or with the old one; the journal follows, and what is left to undo still
// undoes to the original table.
TEST_P(ParadoxWrite, AStopAtEveryStepOfARestoreOverAnotherCodeLeavesTheOldOrTheNewTable) {
  const Bytes overwritten = With(OldWith(0, 11), 2, 99);
  AtEveryStop(
      [&] {
        RemoveAllBut(folder_.path(), "");
        WriteBytes(table(), old_);
        FailingFiles files;
        SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
        SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
        WriteBytes(table(), overwritten);
      },
      [&](FailingFiles& files) {
        RestoreOverwrittenChange(table(), {3, 99}, files, kNoon);
      },
      [&] {
        const Bytes now = ReadBytes(table());
        ASSERT_TRUE(now == overwritten || now == OldWith(0, 11));
        FailingFiles next;
        if (now == overwritten) {
          EXPECT_EQ(JournalLines(table()).size(), 2u);
          EXPECT_EQ(RestoreOverwrittenChange(table(), {3, 99}, next, kNoon).new_code, 176);
        }
        // The restore's line is gone (settled first, when the stop left it marked): the last
        // change is the first one.
        EXPECT_EQ(UndoLastChange(table(), next, kNoon).position, 1);
        EXPECT_EQ(ReadBytes(table()), old_);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectOnlyWholeBackups(folder_.path(),
                               {old_, OldWith(0, 11), With(OldWith(2, 4321), 0, 11), overwritten});
      });
}

// A second writer started before each file operation of a restore over another program's code:
// it waits its turn or gives up saying why; when it went first, its change is the last one and
// the restore refuses rather than undo it unasked.
TEST_P(ParadoxWrite, ASecondWriterDuringARestoreOverAnotherCodeTakesItsTurn) {
  const Bytes overwritten = OldWith(2, 99);
  for (int at = 0;; ++at) {
    SCOPED_TRACE("second writer before operation " + std::to_string(at));
    RemoveAllBut(folder_.path(), "");
    WriteBytes(table(), old_);
    FailingFiles setup;
    SetFieldValue(table(), {3, 4321, std::nullopt}, setup, kNoon);
    WriteBytes(table(), overwritten);
    FailingFiles first;
    bool reached = false;
    bool second_done = false;
    first.before_operation = [&](int number) {
      if (number != at) return;
      reached = true;
      FailingFiles second;
      try {
        SetFieldValue(table(), {1, 11, std::nullopt}, second, kNoon);
        second_done = true;
      } catch (const TableRefused& refused) {
        EXPECT_EQ(refused.refusal().kind, RefusalKind::Busy) << refused.what();
      }
    };
    std::optional<RefusalKind> refused;
    try {
      RestoreOverwrittenChange(table(), {3, 99}, first, kNoon);
    } catch (const TableRefused& refusal) {
      refused = refusal.refusal().kind;
    }
    if (!reached) break;
    if (refused) {
      // Only a second writer that went first can have moved the last change.
      EXPECT_TRUE(second_done);
      EXPECT_EQ(*refused, RefusalKind::ChangedMeanwhile);
      EXPECT_EQ(ReadBytes(table()), With(overwritten, 0, 11));
      EXPECT_EQ(JournalLines(table()).size(), 2u);
      continue;
    }
    EXPECT_FALSE(second_done);
    EXPECT_EQ(ReadBytes(table()), old_);
    EXPECT_TRUE(JournalLines(table()).empty());
  }
}

// A kill before any file operation of a change leaves the old table or the new one under its
// own name; the next run finds the change in the journal exactly when the table holds it, and
// undo reverts that change and says so.
TEST_P(ParadoxWrite, AStopAtEveryStepOfAChangeLeavesTheOldOrTheNewTable) {
  const Bytes changed = OldWith(2, 4321);
  AtEveryStop(
      [&] {
        RemoveAllBut(folder_.path(), "");
        WriteBytes(table(), old_);
      },
      [&](FailingFiles& files) {
        SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
      },
      [&] {
        const Bytes now = ReadBytes(table());
        ASSERT_TRUE(now == old_ || now == changed);
        FailingFiles next;
        if (now == changed) {
          const FieldChange undone = UndoLastChange(table(), next, kNoon);
          EXPECT_EQ(undone.position, 3);
          EXPECT_EQ(undone.old_code, 4321);
          EXPECT_EQ(undone.new_code, 176);
          EXPECT_EQ(ReadBytes(table()), old_);
        } else {
          EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                    RefusalKind::NothingToUndo);
        }
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectOnlyWholeBackups(folder_.path(), {old_, changed});
      });
}

TEST_P(ParadoxWrite, AStopAtEveryStepOfAnUndoLeavesTheOldOrTheNewTable) {
  const Bytes changed = OldWith(2, 4321);
  AtEveryStop(
      [&] {
        RemoveAllBut(folder_.path(), "");
        WriteBytes(table(), old_);
        FailingFiles files;
        SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
        SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
      },
      [&](FailingFiles& files) { UndoLastChange(table(), files, kNoon); },
      [&] {
        const Bytes now = ReadBytes(table());
        ASSERT_TRUE(now == With(changed, 0, 11) || now == OldWith(0, 11));
        // The next undo reverts whichever change the table holds last.
        FailingFiles next;
        const FieldChange undone = UndoLastChange(table(), next, kNoon);
        EXPECT_EQ(undone.position, now == OldWith(0, 11) ? 1 : 3);
        if (now != OldWith(0, 11)) UndoLastChange(table(), next, kNoon);
        EXPECT_EQ(ReadBytes(table()), old_);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectOnlyWholeBackups(folder_.path(), {old_, OldWith(0, 11), With(changed, 0, 11)});
      });
}

// A second writer of the same table, started before each file operation of a first one: it
// says that it waits, waits its turn and gives up saying why, or (before the first takes the
// lock) goes first without waiting. No change is lost or reported falsely, and the journal lists
// what the table holds.
TEST_P(ParadoxWrite, TwoWritersTakeTurnsWhereverTheSecondStarts) {
  for (int at = 0;; ++at) {
    SCOPED_TRACE("second writer before operation " + std::to_string(at));
    RemoveAllBut(folder_.path(), "");
    WriteBytes(table(), old_);
    FailingFiles first;
    bool reached = false;
    bool second_done = false;
    first.before_operation = [&](int number) {
      if (number != at) return;
      reached = true;
      FailingFiles second;
      int waits = 0;
      try {
        SetFieldValue(table(), {1, 11, std::nullopt}, second, kNoon, [&] { ++waits; });
        second_done = true;
        EXPECT_EQ(waits, 0);
      } catch (const TableRefused& refused) {
        EXPECT_EQ(refused.refusal().kind, RefusalKind::Busy) << refused.what();
        EXPECT_NE(std::string(refused.what()).find("nothing written"), std::string::npos);
        EXPECT_EQ(waits, 1);
      }
    };
    const FieldChange change = SetFieldValue(table(), {3, 4321, std::nullopt}, first, kNoon);
    if (!reached) break;
    EXPECT_EQ(change.new_code, 4321);
    const Bytes expected = second_done ? With(OldWith(2, 4321), 0, 11) : OldWith(2, 4321);
    EXPECT_EQ(ReadBytes(table()), expected);
    EXPECT_EQ(JournalLines(table()).size(), second_done ? 2u : 1u);
    FailingFiles undo;
    EXPECT_EQ(UndoLastChange(table(), undo, kNoon).position, 3);
    if (second_done) {
      EXPECT_EQ(UndoLastChange(table(), undo, kNoon).position, 1);
    }
    EXPECT_EQ(ReadBytes(table()), old_);
  }
}

#ifndef _WIN32
// The link stays a link; the table it names is changed, with its backup and journal beside it.
TEST_P(ParadoxWrite, ATableReachedThroughALinkIsWrittenWhereTheLinkLeads) {
  TempFolder elsewhere("monster-link");
  const fs::path link = elsewhere / "Monster.DB";
  fs::create_symlink(table(), link);
  FailingFiles files;
  const FieldChange change = SetFieldValue(link, {3, 4321, std::nullopt}, files, kNoon);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(table()), OldWith(2, 4321));
  EXPECT_EQ(ReadBytes(change.backup), old_);
  EXPECT_EQ(change.backup.parent_path(), fs::canonical(folder_.path()));
  EXPECT_EQ(FileNames(elsewhere.path()), std::vector<std::string>{"Monster.DB"});
  EXPECT_EQ(JournalChanges(link).size(), 1u);
  EXPECT_EQ(JournalLines(table()).size(), 1u);
  UndoLastChange(link, files, kNoon);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(table()), old_);
}

TEST_P(ParadoxWrite, TheNewTableKeepsTheOldOnesPermissions) {
  fs::permissions(table(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FailingFiles files;
  SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
  EXPECT_EQ(fs::status(table()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#else
TEST_P(ParadoxWrite, TheNewTableKeepsTheOldOnesAttributes) {
  ASSERT_TRUE(SetFileAttributesW(table().c_str(), FILE_ATTRIBUTE_HIDDEN));
  FailingFiles files;
  SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(2, 4321));
  EXPECT_TRUE(GetFileAttributesW(table().c_str()) & FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(table().c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

// What an earlier version's writes left when stopped: a new table under the old fixed name, an
// empty file named like a backup, and a backup whose SQLite copy stopped. The next write
// removes them; a missing table is named with the file to put back.
TEST_P(ParadoxWrite, LeftoversOfStoppedWritesAreClearedOrNamed) {
  WriteBytes(folder_ / "Monster.DB.pelorin-new", OldWith(2, 4321));
  WriteBytes(folder_ / "Monster.DB.20261213-115203.bak", {});
  WriteBytes(folder_ / "Monster.DB.20261213-115204.bak", {1, 2, 3});
  WriteBytes(folder_ / "Monster.DB.20261213-115204.bak-journal", {1});
  WriteBytes(folder_ / "Monster.DB.pelorin-journal.new", {'#', '\n'});
  fs::rename(table(), folder_ / "Monster.DB.20261213-115100.bak");
  FailingFiles files;
  try {
    SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
    ADD_FAILURE() << "not refused";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::Interrupted);
    const std::string message = refused.what();
    EXPECT_NE(message.find("Monster.DB is missing"), std::string::npos) << message;
    EXPECT_NE(message.find("Monster.DB.pelorin-new is the changed table"), std::string::npos)
        << message;
  }
  EXPECT_FALSE(fs::exists(table()));
  fs::rename(folder_ / "Monster.DB.pelorin-new", table());
  const FieldChange change = SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), With(OldWith(2, 4321), 0, 11));
  std::vector<std::string> expected{"Monster.DB", "Monster.DB.20261213-115100.bak",
                                    archive::PathText(change.backup.filename()),
                                    "Monster.DB.pelorin-journal"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(folder_.path()), expected);
}

// A change is added to the journal as one line; a power cut or a full disk can leave part of
// one at the end. That part is no change (a cut "4321" would read as "43"), and the next change
// replaces it.
TEST_P(ParadoxWrite, AJournalLineCutShortIsNotTrustedAndIsReplaced) {
  FailingFiles files;
  const FieldChange first = SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  const Bytes whole = ReadBytes(JournalPath(table()));
  const std::string cut = "2026-12-13T12:00:01Z\t3\t" + kFullNameUtf8 + "\t176\t43";
  Bytes torn = whole;
  torn.insert(torn.end(), cut.begin(), cut.end());
  WriteBytes(JournalPath(table()), torn);

  const auto listed = JournalChanges(table());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].new_code, 11);

  const FieldChange second = SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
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

// The change is recorded before the table changes, and confirmed after. When the confirmation
// cannot be written, the table holds the change and the journal's line stays marked; the next
// run confirms it from the table's field, and undo then reverts that change.
TEST_P(ParadoxWrite, AnUnconfirmedLineIsSettledByTheNextRun) {
  FailingFiles files;
  SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  files.fail_create = "pelorin-journal.new";
  try {
    SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
    ADD_FAILURE() << "not refused";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::JournalFailed);
    EXPECT_NE(refused.refusal().Message().find(".bak"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(table()), With(OldWith(0, 11), 2, 4321));
  auto lines = JournalLines(table());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with("\tpending")) << lines[1];

  FailingFiles next;
  const FieldChange undone = UndoLastChange(table(), next, kNoon);
  EXPECT_EQ(undone.position, 3);
  EXPECT_EQ(undone.old_code, 4321);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 11));
  lines = JournalLines(table());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].ends_with("pending"));
}

// A line marked pending whose change never reached the table (the write stopped between the
// journal and the replace) is taken out with its backup, and undo reverts the change before.
TEST_P(ParadoxWrite, APendingLineWhoseChangeNeverHappenedIsTakenOut) {
  FailingFiles files;
  SetFieldValue(table(), {1, 11, std::nullopt}, files, kNoon);
  // A replace that fails takes the line out itself; a stop before it leaves the line.
  int replace_at = -1;
  {
    FailingFiles counting;
    counting.fail_replace = true;
    EXPECT_EQ(KindOf([&] {
                SetFieldValue(table(), {3, 4321, std::nullopt}, counting, kNoon);
              }),
              RefusalKind::WriteFailed);
    replace_at = counting.table_replaced_at;
  }
  // The refused write took back its line, its backup and its new table.
  ASSERT_EQ(JournalLines(table()).size(), 1u);
  FailingFiles stopping;
  stopping.StopBefore(replace_at);
  EXPECT_THROW(SetFieldValue(table(), {3, 4321, std::nullopt}, stopping, kNoon), Stopped);
  ASSERT_EQ(JournalLines(table()).size(), 2u);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 11));

  FailingFiles next;
  const FieldChange undone = UndoLastChange(table(), next, kNoon);
  EXPECT_EQ(undone.position, 1);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_TRUE(JournalLines(table()).empty());
  for (const std::string& name : FileNames(folder_.path())) {
    EXPECT_EQ(name.find("pelorin-new"), std::string::npos) << name;
  }
}

// A journal that cannot be read is found before anything is written.
TEST_P(ParadoxWrite, ADamagedJournalRefusesTheWriteFirst) {
  WriteBytes(JournalPath(table()), {'x', '\t', '1', '\n'});
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
            }),
            RefusalKind::JournalDamaged);
  EXPECT_EQ(ReadBytes(table()), old_);
  EXPECT_EQ(FileNames(folder_.path()),
            (std::vector<std::string>{"Monster.DB", "Monster.DB.pelorin-journal"}));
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
                SetFieldValue(table(), {3, 4321, std::nullopt}, files, kNoon);
              }),
              RefusalKind::ChangedMeanwhile);
    EXPECT_EQ(ReadBytes(table()), theirs);
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"Monster.DB"});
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
              SetFieldValue(table, {3, 4321, std::nullopt}, files, kNoon);
            }),
            GetParam().kind);
  EXPECT_EQ(ReadBytes(table), old);
  // Nothing the write made is left: no new table, backup, journal or lock file.
  EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"Monster.DB"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ParadoxFailure,
    ::testing::Values(
        FailureCase{"Backup", [](FailingFiles& f) { f.fail_create = "pelorin-backup"; },
                    RefusalKind::WriteFailed},
        FailureCase{"BackupFlush", [](FailingFiles& f) { f.fail_flush = "pelorin-backup"; },
                    RefusalKind::WriteFailed},
        FailureCase{"BackupName", [](FailingFiles& f) { f.fail_rename = ".bak"; },
                    RefusalKind::WriteFailed},
        FailureCase{"JournalLine", [](FailingFiles& f) { f.fail_create = "pelorin-journal"; },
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
    SetValueRequest request;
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
    EXPECT_EQ(KindOf([&] { SetFieldValue(table(), c.request, files, kNoon); }), c.kind);
    ExpectUntouched();
    EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{"Monster.DB"});
  }
  // The highest code fits.
  SetFieldValue(table(), {3, too_high - 1, std::nullopt}, files, kNoon);
  EXPECT_EQ(OpenServerTable(table()).records[2].code, too_high - 1);
}

TEST_P(ParadoxWrite, ReadOnlyTableRefused) {
  fs::permissions(table(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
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
                SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
              }),
              RefusalKind::IndexOnCode);
    EXPECT_EQ(ReadBytes(table()), old_);
    fs::remove(folder_ / index);
  }
  // An index on another field (Race, field 2) stays right whatever Appr holds.
  WriteBytes(folder_ / "Monster.X02", {1});
  WriteBytes(folder_ / "Monster.Y02", {1});
  SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}

TEST_P(ParadoxWrite, PrimaryKeyHoldingTheCodeRefused) {
  options_.file_type = 0;
  options_.key_fields = GetParam() == pw::kLong ? 5 : 4;
  old_ = pw::WriteTable(options_);
  WriteBytes(table(), old_);
  FailingFiles files;
  EXPECT_EQ(KindOf([&] {
              SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
            }),
            RefusalKind::IndexOnCode);
  ExpectUntouched();
}

// A running server holds the table, or the database engine's lock files, open: both systems
// see it (Linux through a write lease, or the processes' open files), and nothing is written.
TEST_P(ParadoxWrite, HeldOpenByAnotherProgramRefused) {
  FailingFiles files;
  WriteBytes(folder_ / "PDOXUSRS.LCK", {0});
  for (const fs::path& held : {table(), folder_ / "PDOXUSRS.LCK"}) {
    SCOPED_TRACE(archive::PathText(held));
    {
      std::ifstream open_elsewhere(held, std::ios::binary);
      ASSERT_TRUE(open_elsewhere.good());
      EXPECT_FALSE(OpenServerTable(table()).warnings.empty());
      EXPECT_EQ(KindOf([&] {
                  SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
                }),
                RefusalKind::Locked);
    }
    ExpectUntouched();
  }
  // A lock file nobody holds is left by a server that stopped: the write goes ahead.
  const ServerTable opened = OpenServerTable(table());
  EXPECT_TRUE(opened.warnings.empty());
  EXPECT_FALSE(opened.open_elsewhere_unseen);
  SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}

// A program that only glances at the table (another writer's read before it waits for the
// lock, a window reading it) is no server: the write goes ahead.
TEST_P(ParadoxWrite, AGlanceAtTheTableIsNoServer) {
  FailingFiles files;
  std::promise<void> opened;
  std::thread glance([&] {
    std::ifstream reading(table(), std::ios::binary);
    opened.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  opened.get_future().wait();
  const std::vector<std::string> warnings = OpenServerTable(table()).warnings;
  std::optional<RefusalKind> refused;
  try {
    SetFieldValue(table(), {1, 5, std::nullopt}, files, kNoon);
  } catch (const TableRefused& refusal) {
    refused = refusal.refusal().kind;
  }
  glance.join();
  EXPECT_EQ(warnings, std::vector<std::string>{});
  EXPECT_EQ(refused, std::nullopt);
  EXPECT_EQ(ReadBytes(table()), OldWith(0, 5));
}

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

  // The files in the table's folder but SQLite's own of a write-ahead log (which a reading
  // connection, such as the test's, may leave).
  std::vector<std::string> NamesBesideTheTable() const {
    std::vector<std::string> names;
    for (const std::string& name : FileNames(folder_.path())) {
      if (!name.ends_with("-wal") && !name.ends_with("-shm")) names.push_back(name);
    }
    return names;
  }

  // No temporary file of a write is left beside the table, and every file named like a
  // backup is a whole database holding one of `tables`.
  void ExpectWholeBackups(const std::vector<std::vector<SqliteRow>>& tables) {
    for (const std::string& name : FileNames(folder_.path())) {
      for (const char* temporary : {".pelorin-new", ".pelorin-backup", ".pelorin-lock"}) {
        EXPECT_EQ(name.find(temporary), std::string::npos) << name;
      }
      EXPECT_FALSE(name.ends_with(".new")) << name;
      EXPECT_FALSE(name.ends_with("-journal") && !name.ends_with(".pelorin-journal")) << name;
      if (name.ends_with(".bak")) {
        const auto rows = SqliteRows(folder_ / name);
        EXPECT_NE(std::find(tables.begin(), tables.end(), rows), tables.end()) << name;
      }
    }
  }

  const std::vector<SqliteRow> kRows{
      {1, "鸡", 10}, {2, "鹿", std::nullopt}, {7, "鸡", 176}, {8, "牛魔王", 300}};
  TempFolder folder_;
};

TEST_P(SqliteWrite, SetsOneRowKeepsABackupAndUndoes) {
  FailingFiles files;
  const FieldChange change = SetFieldValue(table(), {7, 4321, "鸡"}, files, kNoon);
  EXPECT_EQ(change.old_code, 176);
  std::vector<SqliteRow> expected = kRows;
  expected[2].code = 4321;
  EXPECT_EQ(SqliteRows(table()), expected);
  EXPECT_EQ(SqliteRows(change.backup), kRows);
  EXPECT_EQ(JournalMode(), GetParam());

  SetFieldValue(table(), {2, 5, std::nullopt}, files, kNoon);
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
    SetValueRequest request;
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
    EXPECT_EQ(KindOf([&] { SetFieldValue(table(), c.request, files, kNoon); }), c.kind);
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
    SetFieldValue(table(), {7, 5, std::nullopt}, files, kNoon);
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
              SetFieldValue(table(), {7, 5, std::nullopt}, files, kNoon);
            }),
            RefusalKind::ReadOnly);
  fs::permissions(table(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(SqliteRows(table()), kRows);
}

TEST_P(SqliteWrite, JournalOrBackupFailureRollsBack) {
  for (const char* step : {"pelorin-backup", "pelorin-journal"}) {
    SCOPED_TRACE(step);
    FailingFiles files;
    files.fail_create = step;
    EXPECT_EQ(KindOf([&] {
                SetFieldValue(table(), {7, 5, std::nullopt}, files, kNoon);
              }),
              RefusalKind::WriteFailed);
    EXPECT_EQ(SqliteRows(table()), kRows);
    EXPECT_EQ(NamesBesideTheTable(), std::vector<std::string>{"Mir.DB"});
  }
}

TEST_P(SqliteWrite, AStopAtEveryStepOfAChangeOrUndoLeavesTheOldOrTheNewTable) {
  std::vector<SqliteRow> changed = kRows;
  changed[2].code = 4321;
  auto reset = [&] {
    RemoveAllBut(folder_.path(), "");
    MakeSqliteTable(table(), kRows, GetParam());
  };
  AtEveryStop(
      reset,
      [&](FailingFiles& files) {
        SetFieldValue(table(), {7, 4321, std::nullopt}, files, kNoon);
      },
      [&] {
        const auto now = SqliteRows(table());
        ASSERT_TRUE(now == kRows || now == changed);
        FailingFiles next;
        if (now == changed) {
          const FieldChange undone = UndoLastChange(table(), next, kNoon);
          EXPECT_EQ(undone.position, 7);
          EXPECT_EQ(undone.old_code, 4321);
        } else {
          EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                    RefusalKind::NothingToUndo);
        }
        EXPECT_EQ(SqliteRows(table()), kRows);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectWholeBackups({kRows, changed});
      });
  AtEveryStop(
      [&] {
        reset();
        FailingFiles files;
        SetFieldValue(table(), {7, 4321, std::nullopt}, files, kNoon);
      },
      [&](FailingFiles& files) { UndoLastChange(table(), files, kNoon); },
      [&] {
        const auto now = SqliteRows(table());
        ASSERT_TRUE(now == kRows || now == changed);
        FailingFiles next;
        if (now == changed) {
          EXPECT_EQ(UndoLastChange(table(), next, kNoon).position, 7);
        } else {
          EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                    RefusalKind::NothingToUndo);
        }
        EXPECT_EQ(SqliteRows(table()), kRows);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectWholeBackups({kRows, changed});
      });
}

// The restore over another program's code, stopped before each of its file operations: the
// row holds that code or the old one, and what is left to undo ends at the original rows.
TEST_P(SqliteWrite, AStopAtEveryStepOfARestoreOverAnotherCodeLeavesTheOldOrTheNewTable) {
  std::vector<SqliteRow> changed = kRows;
  changed[2].code = 4321;
  std::vector<SqliteRow> overwritten = kRows;
  overwritten[2].code = 99;
  AtEveryStop(
      [&] {
        RemoveAllBut(folder_.path(), "");
        MakeSqliteTable(table(), kRows, GetParam());
        FailingFiles files;
        SetFieldValue(table(), {7, 4321, std::nullopt}, files, kNoon);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(archive::PathText(table()).c_str(), &other), SQLITE_OK);
        Exec(other, "UPDATE Monster SET Appr = 99 WHERE rowid = 7");
        sqlite3_close(other);
      },
      [&](FailingFiles& files) {
        RestoreOverwrittenChange(table(), {7, 99}, files, kNoon);
      },
      [&] {
        const auto now = SqliteRows(table());
        ASSERT_TRUE(now == kRows || now == overwritten);
        FailingFiles next;
        if (now == overwritten) {
          EXPECT_EQ(RestoreOverwrittenChange(table(), {7, 99}, next, kNoon).old_code, 99);
        }
        EXPECT_EQ(KindOf([&] { UndoLastChange(table(), next, kNoon); }),
                  RefusalKind::NothingToUndo);
        EXPECT_EQ(SqliteRows(table()), kRows);
        EXPECT_TRUE(JournalLines(table()).empty());
        ExpectWholeBackups({kRows, changed, overwritten});
      });
}

// A reader in the middle of a transaction keeps the commit from ending (in rollback-journal
// mode): the write is refused, and nothing it made is left behind.
TEST_P(SqliteWrite, AReaderHoldingATransactionLeavesNothingBehind) {
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(archive::PathText(table()).c_str(), &reader), SQLITE_OK);
  Exec(reader, "BEGIN");
  Exec(reader, "SELECT count(*) FROM Monster");
  FailingFiles files;
  std::optional<RefusalKind> refused;
  try {
    SetFieldValue(table(), {7, 5, std::nullopt}, files, kNoon);
  } catch (const TableRefused& refusal) {
    refused = refusal.refusal().kind;
    EXPECT_NE(std::string(refusal.what()).find("nothing written"), std::string::npos);
  }
  Exec(reader, "COMMIT");
  sqlite3_close(reader);
  if (std::string(GetParam()) == "wal") {
    // A reader of a write-ahead log does not hold writers back.
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_EQ(SqliteRows(table())[2].code, 5);
    return;
  }
  EXPECT_EQ(refused, RefusalKind::Locked);
  EXPECT_EQ(SqliteRows(table()), kRows);
  EXPECT_EQ(NamesBesideTheTable(), std::vector<std::string>{"Mir.DB"});
}

INSTANTIATE_TEST_SUITE_P(JournalModes, SqliteWrite, ::testing::Values("delete", "wal"));

// A commit stopped half-way leaves SQLite's hot journal beside the table, and our journal's
// line still marked pending. The next run rolls the database back (it opens it for writing),
// takes the line out because the record holds its old code, and says there is nothing to undo;
// a table that may not be written is refused with what to do, not SQLite's bare words.
TEST(SqliteStoppedCommit, IsRolledBackAndItsLineTakenOut) {
  TempFolder scratch("monster-hot-journal-scratch");
  TempFolder folder("monster-hot-journal");
  std::vector<SqliteRow> rows;
  for (std::int64_t rowid = 1; rowid <= 3000; ++rowid) rows.push_back({rowid, "鸡", 176});
  const fs::path original = scratch / "Mir.DB";
  MakeSqliteTable(original, rows);
  fs::copy_file(original, folder / "Mir.DB.20261213-120000.bak");
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(archive::PathText(original).c_str(), &writer), SQLITE_OK);
  // A cache too small for the change: SQLite writes changed pages to the table before the
  // commit, its journal holding the old ones.
  Exec(writer, "PRAGMA cache_size=10");
  Exec(writer, "BEGIN");
  Exec(writer, "UPDATE Monster SET Lvl = Lvl + 1");
  Exec(writer, "UPDATE Monster SET Appr = 4321 WHERE rowid = 7");
  ASSERT_TRUE(fs::exists(scratch / "Mir.DB-journal"));
  const fs::path table = folder / "Mir.DB";
  fs::copy_file(original, table);
  fs::copy_file(scratch / "Mir.DB-journal", folder / "Mir.DB-journal");
  Exec(writer, "ROLLBACK");
  sqlite3_close(writer);
  FieldChange change;
  change.time = "2026-12-13T12:00:00Z";
  change.position = 7;
  change.name = "鸡";
  change.old_code = 176;
  change.new_code = 4321;
  change.backup = folder / "Mir.DB.20261213-120000.bak";
  const std::string text =
      journal::Heading(table) + journal::FormatLine(change, journal::Mark::Pending);
  WriteBytes(JournalPath(table), Bytes(text.begin(), text.end()));

  fs::permissions(table, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#ifdef _WIN32
  SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_READONLY);
#endif
  try {
    OpenServerTable(table);
    ADD_FAILURE() << "read";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::Interrupted) << refused.what();
    EXPECT_NE(std::string(refused.what()).find("Mir.DB-journal"), std::string::npos);
  }
#ifdef _WIN32
  SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
  fs::permissions(table, fs::perms::owner_write, fs::perm_options::add);

  FailingFiles files;
  EXPECT_EQ(KindOf([&] { UndoLastChange(table, files, kNoon); }), RefusalKind::NothingToUndo);
  EXPECT_EQ(SqliteRows(table), rows);
  EXPECT_EQ(FileNames(folder.path()),
            (std::vector<std::string>{"Mir.DB", "Mir.DB.pelorin-journal"}));
  EXPECT_TRUE(JournalLines(table).empty());
}

}  // namespace
}  // namespace pelorin::server_tables
