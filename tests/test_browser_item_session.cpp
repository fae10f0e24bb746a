// The item side that both windows draw: the item archives in the archive list, and the session
// over a written Data folder and item table: its rows with what each archive holds, the filter
// and the order, a Looks change with its check of the table on disk, and undo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

#include "archive/archive.h"
#include "browser/model/browser_model.h"
#include "browser/pictures/archive_list.h"
#include "browser/tables/item_session.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "item_fixture.h"
#include "item_pane_fixture.h"
#include "monster_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser {
namespace {

namespace fs = std::filesystem;
using server_tables::testing::QuotedRows;
using server_tables::testing::ReadBytes;
using server_tables::testing::TempFolder;

// A model whose view ignores what it is told; worker results are dropped (no test here waits
// for a thumbnail).
class QuietView : public BrowserView {
 public:
  void ArchiveListChanged() override {}
  void ArchiveShown() override {}
  void ThumbnailReady(std::int64_t) override {}
  void PictureReady(std::int64_t) override {}
  void SelectionChanged() override {}
  void ScrollTo(std::int64_t) override {}
  void TableChanged() override {}
};

class ItemFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::WriteItemFixture(folder_.path())); }
  fs::path Data() const { return folder_ / "Data"; }
  fs::path Paradox() const { return folder_ / "StdItems.DB"; }
  fs::path Sqlite() const { return folder_ / "StdItems.sqlite"; }

  void OpenSession(ItemSession& session, const fs::path& table) {
    session.SetArchives(MakeArchiveList(archive::ScanItemArchives(Data())));
    const ItemOutcome opened = session.Open(table);
    ASSERT_TRUE(opened.done) << opened.text;
  }
  static const ItemRow* RowNamed(const ItemSession& session, const std::string& name) {
    for (const ItemRow& row : session.rows()) {
      if (row.name == name) return &row;
    }
    return nullptr;
  }
  static std::vector<std::string> ShownNames(const ItemSession& session) {
    std::vector<std::string> names;
    for (const std::size_t row : session.shown()) names.push_back(session.rows()[row].name);
    return names;
  }

  TempFolder folder_{"item-session"};
};

TEST_F(ItemFixtureTest, TheArchiveListShowsTheItemArchivesOrTheMonstersAndSwitchesBetweenThem) {
  QuietView view;
  BrowserModel model(
      view, [&](std::function<void()>) {}, BrowserOptions{});
  // The client's root folder: its Data folder is opened.
  ASSERT_EQ(model.Open(folder_.path()), std::nullopt);
  auto names = [&] {
    std::vector<std::string> listed;
    for (const ArchiveListEntry& entry : model.archives()) listed.push_back(entry.name);
    return listed;
  };
  EXPECT_EQ(names(), std::vector<std::string>{"Mon1"});
  ASSERT_EQ(model.SetArchiveSet(ArchiveSet::Items), std::nullopt);
  EXPECT_EQ(names(), (std::vector<std::string>{"Items", "DnItems", "StateItem"}));
  EXPECT_EQ(model.opened_path(), Data());
  // The bag pictures are shown first; a picture selected there is a Looks.
  ASSERT_EQ(model.current_row(), 0u);
  EXPECT_EQ(model.slot_count(), 40);
  EXPECT_EQ(SelectedLooks(model), std::nullopt);
  model.Select(12);
  EXPECT_EQ(SelectedLooks(model), 12);
  // An item's Looks shown from another item archive stays in that archive.
  ASSERT_EQ(model.ChooseArchive(2), std::nullopt);
  EXPECT_EQ(ShowLooks(model, 7), std::nullopt);
  EXPECT_EQ(model.current_row(), 2u);
  EXPECT_EQ(SelectedLooks(model), 7);
  EXPECT_NE(ShowLooks(model, 10), std::nullopt);  // StateItem has 10 slots
  ASSERT_EQ(model.SetArchiveSet(ArchiveSet::Monsters), std::nullopt);
  EXPECT_EQ(names(), std::vector<std::string>{"Mon1"});
  // A picture of a monster archive is no Looks, and an item's Looks is shown in the bag.
  model.Select(3);
  EXPECT_EQ(SelectedLooks(model), std::nullopt);
  ASSERT_EQ(model.SetArchiveSet(ArchiveSet::Items), std::nullopt);
  ASSERT_EQ(model.ChooseArchive(1), std::nullopt);
  EXPECT_EQ(ShowLooks(model, 25), std::nullopt);
  EXPECT_EQ(model.archives()[*model.current_row()].item, archive::ItemArchive::Ground);
}

TEST_F(ItemFixtureTest, EachTableKindListsTheItemsWithWhatTheThreeArchivesHold) {
  for (const fs::path& table : {Paradox(), Sqlite()}) {
    SCOPED_TRACE(table.filename().string());
    ItemSession session;
    OpenSession(session, table);
    ASSERT_EQ(session.rows().size(), testing::FixtureItems().size());
    for (std::size_t i = 0; i < session.rows().size(); ++i) {
      EXPECT_EQ(session.rows()[i].name, testing::FixtureItems()[i].utf8);
      EXPECT_EQ(session.rows()[i].looks, testing::FixtureItems()[i].looks);
    }
    using enum SlotFact;
    EXPECT_EQ(RowNamed(session, "木剑")->pictures, (ItemPictures{Picture, Picture, Picture}));
    EXPECT_EQ(RowNamed(session, "金创药")->pictures, (ItemPictures{Picture, Empty, BeyondSlots}));
    EXPECT_EQ(RowNamed(session, "戒指")->pictures, (ItemPictures{Empty, Empty, BeyondSlots}));
    EXPECT_NE(session.Icon(*RowNamed(session, "木剑")), nullptr);
    EXPECT_EQ(session.Icon(*RowNamed(session, "戒指")), nullptr);
    EXPECT_EQ(session.ItemsUsing(5), (std::vector<std::string>{"屠龙", "布衣"}));

    session.SetMissingOnly(true);
    EXPECT_EQ(ShownNames(session), (std::vector<std::string>{"斗笠", "戒指", "项链"}));
    session.SetMissingOnly(false);
    session.SetFilter("#5");
    EXPECT_EQ(ShownNames(session), (std::vector<std::string>{"屠龙", "布衣"}));
    session.SetFilter("");
    session.SortBy(ItemColumn::Looks, true);
    EXPECT_EQ(ShownNames(session).front(), "项链");
    EXPECT_EQ(ShownNames(session).back(), "斗笠");  // NULL last either way
    // The selection follows the item, and a filter that hides it drops it.
    session.Select(3);
    EXPECT_EQ(session.selected()->name, "屠龙");
    session.SetFilter("木");
    EXPECT_EQ(session.selected(), nullptr);
  }
}

TEST_F(ItemFixtureTest, ALooksChangeWritesOneFieldKeepsABackupAndUndoesExactly) {
  for (const fs::path& table : {Paradox(), Sqlite()}) {
    SCOPED_TRACE(table.filename().string());
    const std::vector<std::uint8_t> before = ReadBytes(table);
    const std::vector<std::string> rows_before =
        table == Sqlite() ? QuotedRows(table, "StdItems") : std::vector<std::string>{};
    ItemSession session;
    OpenSession(session, table);
    session.Select(4);  // 斗笠, NULL
    const auto proposed = session.Propose(12);
    ASSERT_TRUE(std::holds_alternative<LooksChangeProposal>(proposed));
    const LooksChangeProposal& proposal = std::get<LooksChangeProposal>(proposed);
    EXPECT_EQ(proposal.old_looks, std::nullopt);
    EXPECT_EQ(proposal.new_looks, 12);
    const ItemOutcome changed = session.Apply(proposal);
    ASSERT_TRUE(changed.done) << changed.text;
    EXPECT_NE(changed.text.find("「斗笠」（第 4 条）的外观由 NULL 改为 12"), std::string::npos)
        << changed.text;
    EXPECT_NE(changed.text.find("请在服务器中重新加载物品表"), std::string::npos);
    EXPECT_EQ(RowNamed(session, "斗笠")->looks, 12);
    EXPECT_EQ(session.selected()->name, "斗笠");
    EXPECT_TRUE(session.CanUndo());
    if (table == Paradox()) {
      // Only the Looks field's bytes differ.
      const std::vector<std::uint8_t> after = ReadBytes(table);
      ASSERT_EQ(after.size(), before.size());
      const std::size_t looks = testing::FixtureLooksOffset(4);
      for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < looks || i >= looks + 8) {
          ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
      }
    }
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() == ".bak" && name.starts_with(table.filename().string())) {
        backups.push_back(entry.path());
      }
    }
    ASSERT_EQ(backups.size(), 1u);
    // An SQLite backup is a copy of the database made by the engine: its rows are compared.
    if (table == Paradox()) {
      EXPECT_EQ(ReadBytes(backups.front()), before);
    } else {
      EXPECT_EQ(QuotedRows(backups.front(), "StdItems"), rows_before);
    }

    const ItemOutcome undone = session.Undo();
    ASSERT_TRUE(undone.done) << undone.text;
    EXPECT_NE(undone.text.find("已撤销：「斗笠」（第 4 条）的外观由 12 恢复为 NULL"),
              std::string::npos)
        << undone.text;
    EXPECT_EQ(RowNamed(session, "斗笠")->looks, std::nullopt);
    if (table == Paradox()) {
      EXPECT_EQ(ReadBytes(table), before);
    } else {
      EXPECT_EQ(QuotedRows(table, "StdItems"), rows_before);
    }
  }
}

TEST_F(ItemFixtureTest, WhatIsNotWrittenIsSaidInOneChineseSentence) {
  ItemSession session;
  OpenSession(session, Paradox());
  EXPECT_EQ(std::get<NoLooksProposal>(session.Propose(3)), NoLooksProposal::NoItem);
  session.Select(1);  // 木剑, Looks 1
  EXPECT_EQ(std::get<NoLooksProposal>(session.Propose(1)), NoLooksProposal::SameLooks);
  EXPECT_EQ(std::get<NoLooksProposal>(session.Propose(std::nullopt)), NoLooksProposal::NoPicture);
  // Another program changed the table after it was read: nothing is written, a reload offered.
  const auto proposed = session.Propose(3);
  ASSERT_TRUE(std::holds_alternative<LooksChangeProposal>(proposed));
  server_tables::SetValueRequest elsewhere;
  elsewhere.position = 2;
  elsewhere.code = 9;
  server_tables::SetFieldValue(Paradox(), server_tables::TableSubject::Items, elsewhere);
  const std::vector<std::uint8_t> changed_elsewhere = ReadBytes(Paradox());
  ASSERT_TRUE(session.ChangedOnDisk());
  const ItemOutcome refused = session.Apply(std::get<LooksChangeProposal>(proposed));
  EXPECT_FALSE(refused.done);
  EXPECT_TRUE(refused.offer_reload);
  EXPECT_EQ(refused.text,
            "物品表 StdItems.DB 在读取之后已被其他程序修改，未写入任何内容，请重新读取后再修改");
  EXPECT_EQ(ReadBytes(Paradox()), changed_elsewhere);
  // A monster table opened as the item table is refused in Chinese.
  ASSERT_TRUE(testing::WriteMonsterFixture(folder_ / "monsters"));
  const ItemOutcome wrong = session.Open(folder_ / "monsters" / "Monster.DB");
  EXPECT_FALSE(wrong.done);
  EXPECT_EQ(wrong.text.find("Monster.DB 是怪物表，不是物品表"), 0u) << wrong.text;
  EXPECT_EQ(session.file(), Paradox());  // the table open so far stays
}

TEST_F(ItemFixtureTest, AChangeOnDiskIsReadAgainAndUndoSaysWhoseChangeItReverts) {
  ItemSession session;
  OpenSession(session, Paradox());
  EXPECT_EQ(session.ReloadIfChanged(), std::nullopt);  // nothing changed
  EXPECT_FALSE(session.undo().last());
  session.Select(3);  // 屠龙
  const auto proposed = session.Propose(12);
  ASSERT_TRUE(session.Apply(std::get<LooksChangeProposal>(proposed)).done);
  ASSERT_TRUE(session.undo().last());
  EXPECT_EQ(session.undo().last()->name, "屠龙");
  EXPECT_TRUE(session.undo().last_made_here());

  // Another program (here the library, as the command line would) changes 木剑.
  server_tables::SetValueRequest elsewhere;
  elsewhere.position = 1;
  elsewhere.code = 7;
  server_tables::SetFieldValue(Paradox(), server_tables::TableSubject::Items, elsewhere);
  const std::optional<ItemOutcome> reloaded = session.ReloadIfChanged();
  ASSERT_TRUE(reloaded);
  EXPECT_TRUE(reloaded->done);
  EXPECT_EQ(reloaded->text, "物品表 StdItems.DB 已被其他程序修改，已重新读取");
  EXPECT_EQ(RowNamed(session, "木剑")->looks, 7);
  EXPECT_EQ(session.selected()->name, "屠龙");  // the selection stays
  EXPECT_EQ(session.ReloadIfChanged(), std::nullopt);
  // The undo now reverts the other program's change, and says so.
  ASSERT_TRUE(session.undo().last());
  EXPECT_EQ(session.undo().last()->name, "木剑");
  EXPECT_FALSE(session.undo().last_made_here());
  EXPECT_EQ(texts::UndoTip(*session.undo().last()), "撤销：木剑 1 → 7");
  EXPECT_EQ(texts::ConfirmUndoText(*session.undo().last(), false),
            "把「木剑」（第 1 条）的外观由 7 恢复为 1？\n撤销前会先备份整个物品表。\n"
            "这次修改不是在此窗口中做的（来自命令行或另一个窗口）。");
  ASSERT_TRUE(session.Undo().done);
  EXPECT_EQ(session.undo().last()->name, "屠龙");
  EXPECT_TRUE(session.undo().last_made_here());
}

TEST(ItemTableSource, TheLastItemTableIsRememberedWhileItsFileExists) {
  TempFolder folder("item-remembered");
  testing::MapStore store;
  EXPECT_EQ(RememberedItemTable(store), std::nullopt);
  const fs::path table = folder / "物品 表.DB";
  server_tables::testing::WriteBytes(table, {0});
  RememberItemTable(store, table);
  EXPECT_EQ(RememberedItemTable(store), table);
  EXPECT_EQ(RememberedMonsterTable(store), std::nullopt);  // kept apart from the monster table
  fs::remove(table);
  EXPECT_EQ(RememberedItemTable(store), std::nullopt);
}

}  // namespace
}  // namespace pelorin::browser
