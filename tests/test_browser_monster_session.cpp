// The monster side that both windows draw: where the table comes from (command line, drop,
// remembered), and the session over a written Data folder and table: its rows, the selection
// under the filter, a change with its check of the table on disk, and undo.
#include <gtest/gtest.h>

#include <variant>

#include "archive/archive.h"
#include "browser/pictures/archive_list.h"
#include "browser/state/path_text.h"
#include "browser/tables/monster_session.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "monster_fixture.h"
#include "monster_pane_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser {
namespace {

namespace fs = std::filesystem;
using server_tables::testing::Bytes;
using server_tables::testing::ReadBytes;
using server_tables::testing::TempFolder;
using server_tables::testing::WriteBytes;

using testing::MapStore;

// Each case gives the arguments and what the parse must yield. A bare argument is the pictures
// folder. `--monsters` takes the next argument or its `=` value. A second bare argument or an
// unknown option sets a problem but keeps the first folder. `--monsters` with no value leaves no
// table and sets a problem. `--help` alone is no problem.
TEST(PicturesCommandLine, TheFolderAndTheMonsterTableInAnyOrder) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> pictures;
    std::optional<std::string> table;
    bool problem;
  };
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt, false},
      {{"Data"}, "Data", std::nullopt, false},
      {{"Data", "--monsters", "Monster.DB"}, "Data", "Monster.DB", false},
      {{"--monsters", "怪物 表.DB", "数据"}, "数据", "怪物 表.DB", false},
      {{"--monsters=Mir.DB", "Data"}, "Data", "Mir.DB", false},
      {{"Data", "Other"}, "Data", std::nullopt, true},
      {{"Data", "--monsters"}, "Data", std::nullopt, true},
      {{"--monsters=", "Data"}, "Data", std::nullopt, true},
      {{"--verbose", "Data"}, "Data", std::nullopt, true},
      {{"--help"}, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Printing the argument list names the failing case, since the cases have no names of their
    // own.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const PicturesCommandLine parsed = ParsePicturesCommandLine(c.arguments);
    // Both sides go through PathFromUtf8, so the Chinese names with a space (怪物 表.DB, 数据) must
    // come back as the same paths.
    EXPECT_EQ(parsed.pictures,
              c.pictures ? std::optional(PathFromUtf8(*c.pictures)) : std::nullopt);
    EXPECT_EQ(parsed.monster_table, c.table ? std::optional(PathFromUtf8(*c.table)) : std::nullopt);
    EXPECT_EQ(parsed.problem.has_value(), c.problem);
  }
  // What the window says of a second folder and an unknown option, and the two requests that
  // open no window.
  EXPECT_EQ(ParsePicturesCommandLine({"Data", "Other", "--verbose"}).problem,
            "一次只能打开一个文件夹或图库：已打开 Data，未打开 Other");
  EXPECT_EQ(ParsePicturesCommandLine({"--verbose"}).problem,
            "命令行中的 --verbose 不是本程序的选项，已忽略");
  // The item table beside the monster table, in either spelling.
  const PicturesCommandLine both =
      ParsePicturesCommandLine({"--items", "物品.DB", "Data", "--monsters=Monster.DB"});
  EXPECT_EQ(both.item_table, PathFromUtf8("物品.DB"));
  EXPECT_EQ(both.monster_table, PathFromUtf8("Monster.DB"));
  EXPECT_EQ(both.pictures, PathFromUtf8("Data"));
  EXPECT_EQ(both.problem, std::nullopt);
  EXPECT_EQ(ParsePicturesCommandLine({"Data", "--items=StdItems.DB"}).item_table,
            PathFromUtf8("StdItems.DB"));
  // Both ways of leaving out the item table give the same problem and no item table, while the
  // folder given beside them is still kept.
  for (const auto& arguments : {std::vector<std::string>{"Data", "--items"},
                                std::vector<std::string>{"--items=", "Data"}}) {
    const PicturesCommandLine parsed = ParsePicturesCommandLine(arguments);
    EXPECT_EQ(parsed.problem, "命令行中 --items 后面缺少物品表文件");
    EXPECT_EQ(parsed.item_table, std::nullopt);
    EXPECT_EQ(parsed.pictures, PathFromUtf8("Data"));
  }
  // `--help` and `-h` are both accepted, and `--version` is seen even after a folder; these are
  // the requests that open no window.
  for (const char* help : {"--help", "-h"})
    EXPECT_TRUE(ParsePicturesCommandLine({help}).wants_help);
  EXPECT_TRUE(ParsePicturesCommandLine({"Data", "--version"}).wants_version);
  EXPECT_FALSE(ParsePicturesCommandLine({"Data"}).wants_version);
}

// Before each test, SetUp writes the monster fixture into a temporary folder, and a failed write
// stops the test. Data() and Paradox() are the fixture's archive folder and its Paradox table
// inside that folder.
class MonsterFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::WriteMonsterFixture(folder_.path())); }
  fs::path Data() const { return folder_ / "Data"; }
  fs::path Paradox() const { return folder_ / "Monster.DB"; }

  // A session on the fixture's table and Data folder, under the 720 table.
  void OpenSession(MonsterSession& session) {
    // The folder's archives are handed to the session before the table is opened, so the rows that
    // Open builds already have their looks.
    session.SetArchives(MakeArchiveList(archive::ScanFolder(Data())));
    const MonsterOutcome opened = session.Open(Paradox());
    // This ASSERT is inside a helper, so a failure returns only from OpenSession; the calling test
    // carries on with the session unopened.
    ASSERT_TRUE(opened.done) << opened.text;
  }
  // Returns the first row whose name equals `name` exactly, or nullptr. Tests dereference the
  // result directly.
  const MonsterRow* RowNamed(const MonsterSession& session, const std::string& name) {
    for (const MonsterRow& row : session.rows()) {
      if (row.name == name) return &row;
    }
    return nullptr;
  }

  TempFolder folder_{"monster-session"};
};

TEST_F(MonsterFixtureTest, DropsThatAreMonsterTables) {
  // notes.txt and broken.db hold two bytes each, which is not a table. monsters.bin and
  // Data/Mon4.wil are byte copies of the real table under other names.
  WriteBytes(folder_ / "notes.txt", Bytes{'h', 'i'});
  WriteBytes(folder_ / "broken.db", Bytes{'h', 'i'});
  fs::copy_file(Paradox(), folder_ / "monsters.bin");
  fs::copy_file(Paradox(), Data() / "Mon4.wil");
  const std::pair<fs::path, bool> cases[] = {
      {Paradox(), true},
      {folder_ / "Monster.sqlite", true},
      {folder_ / "Other.mdb", true},     // its refusal names the kind
      {folder_ / "monsters.bin", true},  // by content
      {folder_ / "broken.db", true},     // by name; the refusal says it is damaged
      {folder_ / "notes.txt", false},
      {Data(), false},
      {Data() / "Mon1.wil", false},
      {Data() / "Mon4.wil", false},  // named as an archive: the archive reader decides
      {folder_ / "missing.DB", false},
  };
  // A drop counts as a monster table by its extension (.DB, .sqlite, .mdb) even when the file is
  // damaged or of another kind, or by content under any other extension except an archive's.
  // Folders, text files and paths that do not exist are not tables.
  for (const auto& [path, table] : cases) {
    EXPECT_EQ(IsMonsterTableDrop(path), table) << PathToUtf8(path);
  }
}

TEST_F(MonsterFixtureTest, TheLastTableIsRememberedWhileItExists) {
  MapStore store;
  // With nothing remembered and nothing given there is no table. After RememberMonsterTable the
  // remembered table is used. A table given explicitly wins over the remembered one. Once the file
  // is deleted, the remembered one is no longer offered.
  EXPECT_EQ(StartMonsterTable(std::nullopt, store), std::nullopt);
  RememberMonsterTable(store, Paradox());
  EXPECT_EQ(StartMonsterTable(std::nullopt, store), Paradox());
  EXPECT_EQ(StartMonsterTable(fs::path("Other.DB"), store), fs::path("Other.DB"));
  fs::remove(Paradox());
  EXPECT_EQ(RememberedMonsterTable(store), std::nullopt);
}

TEST_F(MonsterFixtureTest, RowsFollowTheFolderAndTheCodeTable) {
  MonsterSession session;
  OpenSession(session);
  // The fixture's table has ten monsters. Their looks depend on which MonN archives the Data
  // folder holds.
  ASSERT_EQ(session.rows().size(), 10u);
  EXPECT_EQ(RowNamed(session, "骷髅")->look, CodeLook::Shown);
  EXPECT_NE(session.Icon(*RowNamed(session, "骷髅")), nullptr);
  EXPECT_EQ(RowNamed(session, "僵尸")->look, CodeLook::NoArchive);
  EXPECT_EQ(session.Icon(*RowNamed(session, "僵尸")), nullptr);
  EXPECT_EQ(RowNamed(session, "骷髅战将")->look, CodeLook::BeyondSlots);
  // What the status line says when a monster is chosen.
  EXPECT_EQ(texts::ChosenMonsterStatus(*RowNamed(session, "骷髅")), "Mon18 序号 4320");
  // 鸡 has code 10, which under this pattern is Mon2's first block, at slot 0. Exactly one other
  // monster shares code 10, so the status adds the count.
  EXPECT_EQ(texts::ChosenMonsterStatus(*RowNamed(session, "鸡")),
            "Mon2 序号 0，另有 1 个怪物使用代码 10");
  EXPECT_EQ(texts::ChosenMonsterStatus(*RowNamed(session, "僵尸")),
            "没有这张图片：Mon3 不在 Data 文件夹中，或无法读取");

  // Without the Data folder every code's archive is missing.
  session.SetArchives({});
  EXPECT_EQ(RowNamed(session, "骷髅")->look, CodeLook::NoArchive);
  session.SetArchives(MakeArchiveList(archive::ScanFolder(Data())));
  // By the pattern of the tables in these tests, line "18:" lists the blocks of codes 170 to 176.
  // 骷髅's code 176 is the seventh of these, so it now starts at slot 60 instead of 4320. WearersOf
  // finds it from slot 65 because the last block runs on past its start.
  session.SetCodeTable(archive::CodeTable::Parse("18: 0 10 20 30 40 50 60\n"), "mine.txt");
  EXPECT_EQ(RowNamed(session, "骷髅")->picture, (PicturePlace{18, 60}));
  EXPECT_EQ(session.WearersOf({18, 65}), std::vector<std::string>{"骷髅"});
}

TEST_F(MonsterFixtureTest, APictureThatDoesNotDecodeIsDamaged) {
  // Mon5's first picture has a sound header over pixels that do not inflate.
  archive_writer::BuiltArchive mon5 = archive_writer::BuildWzl(
      {archive_writer::SyntheticSprite(0, 5), archive_writer::SyntheticSprite(1, 5)});
  // The sprite is corrupted after it is built, so the archive is written with a valid header over
  // pixels that cannot be read back.
  mon5.CorruptData(0);
  const std::unique_ptr<archive::Archive> opened =
      archive::OpenArchive(mon5.WriteTo(Data(), "Mon5"));
  // SlotFactOf looks only at the header and reports a picture. The session's look below is
  // Damaged, so the session also tries decoding the picture.
  ASSERT_EQ(SlotFactOf(opened.get(), 0), SlotFact::Picture);  // by its header alone
  server_tables::testing::MakeSqliteTable(folder_ / "Zombies.sqlite",
                                          {{1, "僵尸", 40}, {2, "僵尸王", 40}, {3, "Hen", 41}});
  MonsterSession session;
  session.SetArchives(MakeArchiveList(archive::ScanFolder(Data())));
  ASSERT_TRUE(session.Open(folder_ / "Zombies.sqlite").done);
  ASSERT_EQ(session.rows().size(), 3u);
  // Codes 40 and 41 are Mon5's first two codes. Rows 0 and 1 both have code 40 and reach the
  // corrupted slot 0. Row 2 has code 41, whose block starts at 720 in the 720 table, beyond Mon5's
  // two slots.
  EXPECT_EQ(session.rows()[0].look, CodeLook::Damaged);
  EXPECT_EQ(session.rows()[1].look, CodeLook::Damaged);
  EXPECT_EQ(session.Icon(session.rows()[0]), nullptr);
  EXPECT_EQ(texts::CodeLookText(session.rows()[0]), "没有这张图片：Mon5 序号 0 已损坏");
  // Code 41 starts at 720, past Mon5's two slots.
  EXPECT_EQ(session.rows()[2].look, CodeLook::BeyondSlots);
  // All three rows lack a picture, so showing only the missing ones keeps every row.
  session.SetMissingOnly(true);
  EXPECT_EQ(session.shown().size(), 3u);
}

TEST_F(MonsterFixtureTest, TheFilterDropsAHiddenSelection) {
  MonsterSession session;
  OpenSession(session);
  // Select takes an index into rows(), not into the filtered list. Index 4 is 骷髅.
  session.Select(4);
  ASSERT_NE(session.selected(), nullptr);
  EXPECT_EQ(session.selected()->name, "骷髅");
  session.SetFilter("骷髅");
  // The name filter keeps 骷髅 selected, and it is now the first shown row.
  EXPECT_EQ(session.selected_shown_row(), 0u);
  // Filtering by code 10 hides 骷髅, so the selection is dropped. It stays dropped when the filter
  // is cleared. An index past the rows selects nothing.
  session.SetFilter("#10");
  EXPECT_EQ(session.selected(), nullptr);
  session.SetFilter("");
  EXPECT_EQ(session.selected(), nullptr);
  session.Select(99);
  EXPECT_EQ(session.selected(), nullptr);
}

TEST_F(MonsterFixtureTest, AChangeIsCheckedAgainstTheDiskWrittenAndUndone) {
  MonsterSession session;
  OpenSession(session);
  const Bytes original = ReadBytes(Paradox());
  session.Select(4);
  // In the 720 table, Mon18's blocks start at 0, 720 and 1440. Slot 1500 lies in the third block,
  // so the proposal is code 170 + 2 = 172, replacing 骷髅's 176.
  const auto proposed = session.Propose(PicturePlace{18, 1500});
  ASSERT_TRUE(std::holds_alternative<CodeChangeProposal>(proposed));
  const CodeChangeProposal proposal = std::get<CodeChangeProposal>(proposed);
  EXPECT_EQ(proposal.new_code, 172);

  // Changed on disk since it was read: refused before anything is written, reading offered.
  Bytes changed = original;
  // Flipping one bit inside record 1's code field changes the file's bytes after the session has
  // read them. Record 4, which is the one to be changed, is left alone.
  changed[testing::FixtureCodeOffset(1) + 1] ^= 1;
  WriteBytes(Paradox(), changed);
  EXPECT_TRUE(session.ChangedOnDisk());
  // Apply checks the disk before writing. The refusal offers a reload and leaves the altered bytes
  // exactly as they were.
  const MonsterOutcome refused = session.Apply(proposal);
  EXPECT_FALSE(refused.done);
  EXPECT_TRUE(refused.offer_reload);
  EXPECT_EQ(refused.text,
            "怪物表 Monster.DB 在读取之后已被其他程序修改，未写入任何内容，请重新读取后再修改");
  EXPECT_EQ(ReadBytes(Paradox()), changed);
  // Nothing has been changed yet, so there is nothing to undo, and a failed Undo writes nothing.
  EXPECT_FALSE(session.Undo().done);
  EXPECT_EQ(ReadBytes(Paradox()), changed);

  // Reloading takes in the other program's edit and clears the undo history. The selection follows
  // the same monster, which still has code 176.
  ASSERT_TRUE(session.Reload().done);
  EXPECT_FALSE(session.ChangedOnDisk());
  EXPECT_EQ(session.selected()->code, 176);  // still selected after reading again
  EXPECT_FALSE(session.CanUndo());
  const MonsterOutcome written = session.Apply(proposal);
  ASSERT_TRUE(written.done) << written.text;
  EXPECT_EQ(session.selected()->code, 172);
  EXPECT_TRUE(session.CanUndo());
  // The expected file is the reloaded bytes with only record 4's two-byte code field set to 172.
  // This shows the write touches nothing else, not even the other program's edit.
  Bytes expected = changed;
  const Bytes field = paradox_writer::FieldBytes(172, 2);
  std::copy(field.begin(), field.end(), expected.begin() + testing::FixtureCodeOffset(4));
  EXPECT_EQ(ReadBytes(Paradox()), expected);

  // Undo restores the bytes as they were just before Apply, which include the other program's
  // edit, not the original fixture bytes.
  const MonsterOutcome undone = session.Undo();
  ASSERT_TRUE(undone.done) << undone.text;
  EXPECT_EQ(ReadBytes(Paradox()), changed);
  EXPECT_EQ(session.selected()->code, 176);
  EXPECT_FALSE(session.CanUndo());
}

TEST_F(MonsterFixtureTest, ATableThatCannotBeOpenedLeavesTheOpenOne) {
  MonsterSession session;
  OpenSession(session);
  // Opening an Access database fails. The Chinese text names the kind of file, and details carries
  // the library's English sentence.
  const MonsterOutcome other = session.Open(folder_ / "Other.mdb");
  EXPECT_FALSE(other.done);
  EXPECT_EQ(other.text, "Other.mdb 不是 Paradox 或 SQLite 怪物表（而是 Access 数据库）");
  EXPECT_TRUE(other.details.ends_with("Other.mdb: unsupported kind of table (an Access database)"))
      << other.details;
  // The failed Open leaves the previously opened table, its file and all ten rows in place.
  EXPECT_EQ(session.file(), Paradox());
  EXPECT_EQ(session.rows().size(), 10u);
}

}  // namespace
}  // namespace pelorin::browser
