// The item list's rules: what each item's Looks shows in the three item archives, the filter,
// the order by a column, the items of a picture, and the Looks change the confirmation shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "browser/tables/item_roster.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/table_stamp.h"
#include "item_fixture.h"

namespace pelorin::browser {
namespace {

using server_tables::TableRecord;

// A client whose bag archive has 10 slots (slot 3 empty, slot 4 damaged), whose ground archive
// has 5, and which has no worn archive.
SlotFact FakeLookup(ItemArchive archive, std::int64_t index) {
  // Each archive answers from its slot count alone. For the bag, index 3 is Empty, index 4 is
  // Damaged, 0 to 9 otherwise hold a Picture, and 10 or more is BeyondSlots. The worn archive is
  // NoArchive for every index.
  switch (archive) {
    case ItemArchive::Bag:
      if (index >= 10) return SlotFact::BeyondSlots;
      if (index == 3) return SlotFact::Empty;
      return index == 4 ? SlotFact::Damaged : SlotFact::Picture;
    case ItemArchive::Ground:
      return index < 5 ? SlotFact::Picture : SlotFact::BeyondSlots;
    case ItemArchive::Worn:
      return SlotFact::NoArchive;
  }
  // Reached only for a value outside the enumerators. Without it the function could end without
  // returning a value.
  return SlotFact::NoArchive;
}

// The table's code field carries the item's Looks. StdMode is absent unless it is given.
TableRecord Record(std::int64_t position, std::string name, std::optional<std::int64_t> looks,
                   std::optional<std::int64_t> std_mode = std::nullopt) {
  TableRecord record;
  record.position = position;
  record.name = std::move(name);
  record.code = looks;
  record.std_mode = std_mode;
  return record;
}

// Row i of the roster has position i + 1. Two rows share Looks 1 to give ties, "Dagger" and
// "dagger" differ only in case, and two rows have no whole Looks, so every rule below has an edge
// to hit.
std::vector<ItemRow> Roster() {
  std::vector<TableRecord> records = {
      Record(1, "木剑", 1, 5),
      Record(2, "金创药", 3, 0),
      Record(3, "Dagger", 12, 5),
      Record(4, "布衣(男)", std::nullopt, 10),
      Record(5, "dagger", 1, std::nullopt),
      Record(6, "半块", std::nullopt, 0),
  };
  // The sixth record keeps a NULL code next to the text that could not be read. The roster must
  // carry that text and leave looks empty.
  records[5].unreadable_code = "12.5";
  return BuildItemRoster(records, FakeLookup);
}

TEST(ItemRoster, EachItemSaysWhatItsLooksShowsInTheThreeArchives) {
  const std::vector<ItemRow> rows = Roster();
  ASSERT_EQ(rows.size(), 6u);
  struct Case {
    std::size_t row;
    ItemPictures pictures;
    bool bag_missing;
  };
  const SlotFact P = SlotFact::Picture, B = SlotFact::BeyondSlots, N = SlotFact::NoArchive;
  // Worked through FakeLookup: Looks 1 gives bag Picture and ground Picture (1 < 5). Looks 3 hits
  // the empty bag slot. Looks 12 is past both the bag's 10 slots and the ground's 5. A NULL or
  // unreadable Looks reports NoArchive in every archive.
  const Case cases[] = {
      {0, {P, P, N}, false},               // a sword without a worn archive is still seen
      {1, {SlotFact::Empty, P, N}, true},  // an empty bag slot: invisible in the bag
      {2, {B, B, N}, true},                // beyond every archive's slots
      {3, {N, N, N}, true},                // NULL
      {5, {N, N, N}, true},                // a Looks that is no whole number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rows[c.row].name);
    EXPECT_EQ(rows[c.row].pictures, c.pictures);
    // Only a bag Picture counts as present. Empty, BeyondSlots and NoArchive all count as missing.
    EXPECT_EQ(rows[c.row].BagPictureMissing(), c.bag_missing);
  }
  EXPECT_EQ(rows[0].std_mode, std::optional<std::int64_t>(5));
  EXPECT_EQ(rows[4].std_mode, std::nullopt);
  EXPECT_EQ(rows[5].unreadable_looks, std::optional<std::string>("12.5"));
  EXPECT_EQ(rows[5].looks, std::nullopt);
  // The worn lookup always answers NoArchive, yet index -1 gives BeyondSlots there too. So a
  // negative index is settled before any lookup is asked.
  EXPECT_EQ(PicturesAt(-1, FakeLookup), (ItemPictures{B, B, B}));
}

// "#1" matches rows 0 and 4 but not Looks 12, so a Looks is matched whole. The full-width "＃１２" is
// read like "#12". With missing_only, rows 0 and 4 drop out because their bag slot holds a
// picture.
TEST(ItemRoster, TheFilterTakesANamePartOrALooksAndCanShowOnlyItemsWithoutABagPicture) {
  const std::vector<ItemRow> rows = Roster();
  struct Case {
    const char* text;
    bool missing_only;
    std::vector<std::size_t> shown;
  };
  const Case cases[] = {
      {"", false, {0, 1, 2, 3, 4, 5}},
      {"DAGGER", false, {2, 4}},  // ASCII letters in any case
      {"剑", false, {0}},
      {"#1", false, {0, 4}},
      {"＃１２", false, {2}},
      {"#x", false, {}},
      {"", true, {1, 2, 3, 5}},
      {"dagger", true, {2}},
  };
  for (const Case& c : cases) {
    // The same parser as the monster filter reads the text. The result lists row indices in table
    // order.
    EXPECT_EQ(FilterItems(rows, ParseMonsterFilter(c.text), c.missing_only), c.shown) << c.text;
  }
}

// The StdMode values by row are 5, 0, 5, 10, none, 0. Even descending, ties stay in table order
// and "none" stays last. By name, "Dagger" (D is 0x44) sorts before "dagger" (0x64), and both sort
// before every CJK name.
TEST(ItemRoster, SortingByAColumnKeepsTheTableOrderAmongEqualsAndEmptyValuesLast) {
  const std::vector<ItemRow> rows = Roster();
  struct Case {
    ItemColumn column;
    bool descending;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {ItemColumn::Position, true, {5, 4, 3, 2, 1, 0}},
      {ItemColumn::StdMode, false, {1, 5, 0, 2, 3, 4}},  // 0, 0, 5, 5, 10, none
      {ItemColumn::StdMode, true, {3, 0, 2, 1, 5, 4}},   // 10, 5, 5, 0, 0, none
      {ItemColumn::Looks, false, {0, 4, 1, 2, 3, 5}},    // 1, 1, 3, 12, none, none
      {ItemColumn::Looks, true, {2, 1, 0, 4, 3, 5}},
      {ItemColumn::Name, false, {2, 4, 5, 3, 0, 1}},  // by the characters' code points
  };
  for (const Case& c : cases) {
    // The input lists row 5 before row 1, yet the StdMode tie comes out as 1, 5. Ties therefore
    // fall back to the row index, not to the order given.
    std::vector<std::size_t> shown = {5, 3, 1, 0, 2, 4};  // in any order before
    SortItems(shown, rows, c.column, c.descending);
    EXPECT_EQ(shown, c.order) << static_cast<int>(c.column) << (c.descending ? " down" : " up");
  }
  // A filtered list sorts only what it shows.
  std::vector<std::size_t> filtered = {4, 2};
  // Rows 4 and 2 have Looks 1 and 12, so ascending order leaves them as given, and no other row is
  // added.
  SortItems(filtered, rows, ItemColumn::Looks, false);
  EXPECT_EQ(filtered, (std::vector<std::size_t>{4, 2}));
}

// A new column starts ascending, whatever direction the old one had. Clicking the current column
// flips its direction.
TEST(ItemRoster, AHeaderClickSortsByItsColumnAndAgainReversesIt) {
  struct Case {
    ItemOrder current;
    ItemColumn clicked;
    ItemOrder next;
  };
  const Case cases[] = {
      {{ItemColumn::Position, false}, ItemColumn::Looks, {ItemColumn::Looks, false}},
      {{ItemColumn::Looks, false}, ItemColumn::Looks, {ItemColumn::Looks, true}},
      {{ItemColumn::Looks, true}, ItemColumn::Looks, {ItemColumn::Looks, false}},
      {{ItemColumn::Name, true}, ItemColumn::StdMode, {ItemColumn::StdMode, false}},
      {{ItemColumn::Position, false}, ItemColumn::Position, {ItemColumn::Position, true}},
  };
  for (const Case& c : cases) {
    const ItemOrder next = OrderAfterHeaderClick(c.current, c.clicked);
    EXPECT_EQ(next, c.next) << static_cast<int>(c.current.column) << " " << c.current.descending
                            << " " << static_cast<int>(c.clicked);
  }
}

TEST(ItemRoster, APictureLeadsToTheItemsThatUseIt) {
  const std::vector<ItemRow> rows = Roster();
  EXPECT_EQ(ItemsOfPicture(rows, 1), (std::vector<std::size_t>{0, 4}));
  // Row 5's unreadable "12.5" is not taken as Looks 12. Only row 2 uses picture 12.
  EXPECT_EQ(ItemsOfPicture(rows, 12), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(ItemsOfPicture(rows, 7).empty());
}

// Each case is refused for one reason only: no item, no chosen picture, an unreadable current
// Looks, a value above the limit, or the same Looks. The last two cases, 3 to 4 and NULL to 0,
// give a proposal.
TEST(ItemRoster, ALooksChangeShowsTheOldAndNewPicturesOrSaysWhyThereIsNone) {
  const std::vector<ItemRow> rows = Roster();
  using Result = std::variant<LooksChangeProposal, NoLooksProposal>;
  struct Case {
    const char* name;
    const ItemRow* item;
    std::optional<std::int64_t> index;
    // 32767 is the largest value a signed 16-bit field holds. At 40000, index 40000 is over it and
    // is refused as DoesNotFit.
    std::int64_t highest;
    std::optional<NoLooksProposal> refused;
  };
  const Case cases[] = {
      {"no item", nullptr, 2, 32767, NoLooksProposal::NoItem},
      {"no picture", &rows[0], std::nullopt, 32767, NoLooksProposal::NoPicture},
      {"unreadable Looks", &rows[5], 2, 32767, NoLooksProposal::LooksUnreadable},
      {"too large for a short", &rows[0], 40000, 32767, NoLooksProposal::DoesNotFit},
      {"the same Looks", &rows[0], 1, 32767, NoLooksProposal::SameLooks},
      {"a change", &rows[1], 4, 32767, std::nullopt},
      {"from NULL", &rows[3], 0, 32767, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = ProposeLooks(c.item, c.index, c.highest, FakeLookup);
    if (c.refused) {
      ASSERT_TRUE(std::holds_alternative<NoLooksProposal>(result));
      EXPECT_EQ(std::get<NoLooksProposal>(result), *c.refused);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<LooksChangeProposal>(result));
    const LooksChangeProposal& proposal = std::get<LooksChangeProposal>(result);
    EXPECT_EQ(proposal.position, c.item->position);
    EXPECT_EQ(proposal.name, c.item->name);
    EXPECT_EQ(proposal.old_looks, c.item->looks);
    EXPECT_EQ(proposal.new_looks, *c.index);
    EXPECT_EQ(proposal.old_pictures, c.item->pictures);
    // The old pictures come from the row as built. The new ones are looked up again at the
    // proposed index.
    EXPECT_EQ(proposal.new_pictures, PicturesAt(*c.index, FakeLookup));
  }
  const auto change = std::get<LooksChangeProposal>(ProposeLooks(&rows[1], 4, 32767, FakeLookup));
  // Index 4 is the damaged bag slot, and it is below the ground's 5 slots, so it gives Damaged,
  // Picture, NoArchive.
  EXPECT_EQ(change.new_pictures,
            (ItemPictures{SlotFact::Damaged, SlotFact::Picture, SlotFact::NoArchive}));
}

// "StateItems" with an extra s is refused, so the whole stem must match. Only letter case is
// ignored.
TEST(ItemRoster, TheItemArchivesAreKnownByTheirNamesInAnyCase) {
  struct Case {
    const char* stem;
    std::optional<ItemArchive> archive;
  };
  const Case cases[] = {
      {"Items", ItemArchive::Bag},      {"ITEMS", ItemArchive::Bag},
      {"dnitems", ItemArchive::Ground}, {"stateitem", ItemArchive::Worn},
      {"StateItems", std::nullopt},     {"Mon1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemArchiveOfStem(c.stem), c.archive) << c.stem;
  // Each archive's own stem must map back to it, for every entry of kItemArchives.
  for (const ItemArchive archive : kItemArchives) {
    EXPECT_EQ(ItemArchiveOfStem(ItemArchiveStem(archive)), archive);
  }
}

TEST(ItemTexts, TheListAndTheConfirmationSayWhatEachArchiveHolds) {
  const std::vector<ItemRow> rows = Roster();
  EXPECT_EQ(texts::ItemLooksText(rows[0]), "1");
  EXPECT_EQ(texts::ItemLooksText(rows[3]), "NULL");
  // An unreadable Looks shows its raw text followed by a note that it is not a whole number.
  EXPECT_EQ(texts::ItemLooksText(rows[5]), "12.5（不是整数）");
  EXPECT_EQ(texts::ItemPicturesLine(rows[1].pictures),
            "背包：空位置　地面：有图片　身上：没有 StateItem 图库");
  EXPECT_EQ(texts::ItemPicturesLine(rows[2].pictures),
            "背包：超出图库范围　地面：超出图库范围　身上：没有 StateItem 图库");

  const auto change = std::get<LooksChangeProposal>(ProposeLooks(&rows[1], 4, 32767, FakeLookup));
  EXPECT_EQ(texts::ConfirmLooksText(change),
            "物品：金创药（第 2 条）\n"
            "外观（Looks）：3 → 4\n"
            "原外观　背包：空位置　地面：有图片　身上：没有 StateItem 图库\n"
            "新外观　背包：图片已损坏　地面：有图片　身上：没有 StateItem 图库");
  // From NULL there is no old picture to show.
  const auto first = std::get<LooksChangeProposal>(ProposeLooks(&rows[3], 0, 32767, FakeLookup));
  // From NULL there is no old Looks, so the line for the original pictures is left out entirely.
  EXPECT_EQ(texts::ConfirmLooksText(first),
            "物品：布衣(男)（第 4 条）\n"
            "外观（Looks）：NULL → 0\n"
            "新外观　背包：有图片　地面：有图片　身上：没有 StateItem 图库");
  EXPECT_EQ(texts::ItemsOfPictureText({"木剑", "dagger"}), "使用此图片的物品：木剑、dagger");
  // With no items the sentence changes entirely; it does not print an empty list.
  EXPECT_EQ(texts::ItemsOfPictureText({}), "没有物品使用此图片");
}

// The list is built from the item table of a database that holds the monster table too.
TEST(ItemRoster, TheItemTableOfADatabaseWithBothTablesMakesTheList) {
  server_tables::testing::TempFolder folder("browser-items");
  const std::filesystem::path file = folder / "Mir.DB";
  // The monster table gets one row. The item tuples read as position, name, StdMode, Looks, so 金创药
  // has StdMode 0 and Looks 3.
  server_tables::testing::MakeSqliteTable(file, {{1, "鸡", 20}});
  server_tables::testing::AddSqliteItems(
      file, {{7, "木剑", 5, 1}, {8, "金创药", 0, 3}, {9, "布衣(男)", 10, std::nullopt}});
  // Asking for the Items subject picks the item table out of a file that holds both.
  const StampedTable items = OpenStampedTable(file, server_tables::TableSubject::Items);
  EXPECT_EQ(items.table.subject, server_tables::TableSubject::Items);
  const std::vector<ItemRow> rows = BuildItemRoster(items.table.records, FakeLookup);
  ASSERT_EQ(rows.size(), 3u);
  // Positions come from the table (7 to 9) and are not numbered again from 1.
  EXPECT_EQ(rows[0].position, 7);
  EXPECT_EQ(rows[1].name, "金创药");
  EXPECT_EQ(rows[1].std_mode, std::optional<std::int64_t>(0));
  // Looks 3 is the bag's empty slot under FakeLookup.
  EXPECT_EQ(rows[1].pictures[0], SlotFact::Empty);
  EXPECT_EQ(rows[2].looks, std::nullopt);
  // With no subject given, the same file opens as its monster table.
  EXPECT_EQ(OpenStampedTable(file).table.subject, server_tables::TableSubject::Monsters);
}

}  // namespace
}  // namespace pelorin::browser
