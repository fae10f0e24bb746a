// The item table beside the monster table: the layouts real Paradox item tables have (A30
// names, short, long and number Looks, long records with A255 fields), number fields both ways,
// a table of the other subject refused as such, one SQLite file holding both tables, and the
// journal saying which table and field a change was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "archive/path_text.h"
#include "item_fixture.h"
#include "monster_fixture.h"
#include "server_tables/journal.h"
#include "server_tables/paradox_format.h"
#include "server_tables/server_table.h"
#include "support/paradox_writer.h"
#include "write_faults.h"

namespace pelorin::server_tables {
namespace {

using namespace testing;
namespace pw = paradox_writer;

// 30 bytes of GBK, all of an A30 field: 半兽人战士之王半兽人战士之王鸡
const std::string kThirtyBytesGbk = kFullNameGbk + kFullNameGbk + kChickenGbk;
// The same name in UTF-8, which is what the reader must return for the GBK bytes; the final
// character matches kChickenGbk.
const std::string kThirtyBytesUtf8 = kFullNameUtf8 + kFullNameUtf8 + "鸡";

// name becomes the parameterised test's suffix, layout picks the writer's item field set, and
// looks_type is the Paradox type given to the Looks field.
struct LayoutCase {
  const char* name;
  pw::ItemLayout layout;
  std::uint8_t looks_type;
};

// Seven records chained out of file order, a NULL Looks, a repeated name, the highest Looks
// seen in real tables, and (for A30) a name filling the field.
pw::TableOptions ItemTable(const LayoutCase& c) {
  pw::TableOptions options;
  options.fields = pw::ItemFields(c.layout, c.looks_type);
  options.value_field = "Looks";
  // With three records per block, the seven records need exactly the three data blocks listed
  // next: 3 + 3 + 1.
  options.records_per_block = 3;
  options.block_numbers = {4, 2, 6};
  // Block 3 is written as free space, so it holds no records that the reader should return.
  options.free_blocks = {3};
  const std::string long_name = c.layout == pw::ItemLayout::LongNames ? kThirtyBytesGbk : "Sword";
  options.records = {{kChickenGbk, 0},      {long_name, 3475}, {kDeerGbk, std::nullopt},
                     {kChickenGbk, 12},     {"Potion", 1},     {kFullNameGbk, 300},
                     {"Book", 2147483647LL}};
  // 2147483647 does not fit a short field, so the last record takes 32767, the short maximum,
  // which the read test then expects as highest_code.
  if (c.looks_type == pw::kShort) options.records[6].code = 32767;
  return options;
}

class ItemLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ItemLayouts, ReadInChainOrderWithStdMode) {
  const LayoutCase& c = GetParam();
  TempFolder folder("items");
  const pw::TableOptions options = ItemTable(c);
  // OpenServerTable is told to expect items, so it must find the Looks field and set the subject
  // to match.
  WriteBytes(folder / "StdItems.DB", pw::WriteTable(options));
  const ServerTable table = OpenServerTable(folder / "StdItems.DB", TableSubject::Items);
  EXPECT_EQ(table.subject, TableSubject::Items);
  // highest_code is the largest Looks among the records, here always that of the last record,
  // "Book".
  EXPECT_EQ(table.highest_code, c.looks_type == pw::kShort ? 32767 : 2147483647);
  ASSERT_EQ(table.records.size(), options.records.size());
  const std::string long_name = c.layout == pw::ItemLayout::LongNames ? kThirtyBytesUtf8 : "Sword";
  // GBK names come back as UTF-8; the NULL-Looks deer record keeps its name.
  const std::vector<std::string> names{"鸡",     long_name,     "鹿",  "鸡",
                                       "Potion", kFullNameUtf8, "Book"};
  // The writer fills every other number field with 1000 + record * 10 + its field's index.
  std::size_t mode_index = 0;
  while (!archive::EqualsIgnoringCase(options.fields[mode_index].name, "StdMode")) ++mode_index;
  // Positions count from 1 in chain order, so record i of the result is record i of the writer's
  // options even though the blocks lie out of order in the file.
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(table.records[i].position, static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(table.records[i].name, names[i]);
    EXPECT_EQ(table.records[i].code, options.records[i].code);
    EXPECT_EQ(table.records[i].unreadable_code, std::nullopt);
    // StdMode is read as its own number: for record 2 with StdMode at field index k the writer
    // stored 1020 + k.
    EXPECT_EQ(table.records[i].std_mode, static_cast<std::int64_t>(1000 + i * 10 + mode_index));
  }
}

// Only Looks' bytes change (all 8 of a number field, as the engine stores the whole number),
// and undo puts the table back byte for byte.
TEST_P(ItemLayouts, OnlyLooksChangesAndUndoRestores) {
  const LayoutCase& c = GetParam();
  TempFolder folder("items");
  const fs::path file = folder / "StdItems.DB";
  pw::TableOptions options = ItemTable(c);
  const Bytes old = pw::WriteTable(options);
  WriteBytes(file, old);
  FailingFiles files;
  // Position 3 is the deer record, whose Looks is NULL, so the change reports no old code; the
  // name passed alongside matches that record.
  const FieldChange change =
      SetFieldValue(file, TableSubject::Items, {3, 2048, std::string("鹿")}, files, kNoon);
  EXPECT_EQ(change.subject, TableSubject::Items);
  EXPECT_EQ(change.old_code, std::nullopt);
  EXPECT_EQ(change.new_code, 2048);
  // Rewriting the whole table with only this one value changed must give the file's exact bytes,
  // which proves that no other byte moved.
  options.records[2].code = 2048;
  EXPECT_EQ(ReadBytes(file), pw::WriteTable(options));
  // The backup named in the change holds the table exactly as it was before the write.
  EXPECT_EQ(ReadBytes(change.backup), old);
  ASSERT_EQ(JournalLines(file).size(), 1u);
  // An item change's journal line ends with the table and field columns.
  EXPECT_TRUE(JournalLines(file)[0].ends_with("\tStdItems\tLooks")) << JournalLines(file)[0];
  const FieldChange undone = UndoLastChange(file, files, kNoon);
  EXPECT_EQ(undone.subject, TableSubject::Items);
  // Undo writes back the NULL that was there, so its new code is empty.
  EXPECT_EQ(undone.new_code, std::nullopt);
  EXPECT_EQ(ReadBytes(file), old);
}

// Four layouts: a number Looks, long records with a long Looks, and A30 names with both a short
// and a number Looks; the lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Tables, ItemLayouts,
    ::testing::Values(LayoutCase{"NumberLooks", pw::ItemLayout::NumberLooks, pw::kNumber},
                      LayoutCase{"LongRecords", pw::ItemLayout::LongRecords, pw::kLong},
                      LayoutCase{"LongNamesShortLooks", pw::ItemLayout::LongNames, pw::kShort},
                      LayoutCase{"LongNamesNumberLooks", pw::ItemLayout::LongNames, pw::kNumber}),
    [](const auto& info) { return std::string(info.param.name); });

// A record's length is the sum of its field sizes: 218 bytes for the number-Looks layout and 365
// for the long-record layout.
TEST(ItemLayouts, RecordsAsLongAsRealOnes) {
  std::size_t number_looks = 0;
  std::size_t long_records = 0;
  for (const auto& field : pw::ItemFields(pw::ItemLayout::NumberLooks, pw::kNumber)) {
    number_looks += field.size;
  }
  for (const auto& field : pw::ItemFields(pw::ItemLayout::LongRecords, pw::kLong)) {
    long_records += field.size;
  }
  EXPECT_EQ(number_looks, 218u);
  EXPECT_EQ(long_records, 365u);
}

// A number field both ways: as the engine stores it, the reader's decoding, the program's
// encoding and the test writer's own.
TEST(NumberFields, AsStored) {
  struct Case {
    const char* name;
    std::optional<double> value;
    Bytes stored;
  };
  // A number is the big-endian IEEE double with its sign bit flipped when non-negative and every
  // bit inverted when negative; all zero bytes mean NULL. E.g. 1.0 is 3F F0 …, flipped to BF F0 …,
  // while -1.0 (BF F0 …) inverts to 40 0F FF ….
  const Case cases[] = {
      {"NULL", std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"zero", 0.0, {0x80, 0, 0, 0, 0, 0, 0, 0}},
      {"one", 1.0, {0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"176", 176.0, {0xC0, 0x66, 0, 0, 0, 0, 0, 0}},
      {"3475", 3475.0, {0xC0, 0xAB, 0x26, 0, 0, 0, 0, 0}},
      {"highest long", 2147483647.0, {0xC1, 0xDF, 0xFF, 0xFF, 0xFF, 0xC0, 0, 0}},
      {"large", 1e15, {0xC3, 0x0C, 0x6B, 0xF5, 0x26, 0x34, 0x00, 0x00}},
      {"minus one", -1.0, {0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"minus 176", -176.0, {0x3F, 0x99, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"half", 12.5, {0xC0, 0x29, 0, 0, 0, 0, 0, 0}},
  };
  // Encoding, the test writer and decoding must agree on every case, NULL included, so a round
  // trip is exact.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paradox::EncodeNumber(c.value), c.stored);
    EXPECT_EQ(pw::NumberBytes(c.value), c.stored);
    EXPECT_EQ(paradox::DecodeNumber(c.stored), c.value);
  }
  // Every byte sorts as the values do.
  EXPECT_LT(paradox::EncodeNumber(-176.0), paradox::EncodeNumber(-1.0));
  // Because of the sign handling, comparing the stored bytes as unsigned gives the same order as
  // the numbers.
  EXPECT_LT(paradox::EncodeNumber(-1.0), paradox::EncodeNumber(0.0));
  EXPECT_LT(paradox::EncodeNumber(12.5), paradox::EncodeNumber(176.0));
}

TEST(NumberFields, WholeOrUnreadable) {
  struct Case {
    const char* name;
    std::optional<double> stored;
    std::optional<std::int64_t> whole;
    std::optional<std::string> unreadable;
  };
  // A value counts as whole only when it is integral and fits 64 bits; minus zero reads as 0,
  // while fractions, 1e300 and infinity come back as text instead.
  const Case cases[] = {
      {"NULL", std::nullopt, std::nullopt, std::nullopt},
      {"zero", 0.0, 0, std::nullopt},
      {"minus zero", -0.0, 0, std::nullopt},
      {"whole", 3475.0, 3475, std::nullopt},
      {"negative", -7.0, -7, std::nullopt},
      {"large", 1e15, 1000000000000000LL, std::nullopt},
      {"half", 12.5, std::nullopt, "12.5"},
      {"small negative", -0.25, std::nullopt, "-0.25"},
      {"beyond 64 bits", 1e300, std::nullopt, "1e+300"},
      {"infinite", std::numeric_limits<double>::infinity(), std::nullopt, "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const paradox::FieldValue value =
        paradox::DecodeValue(paradox::kNumber, pw::NumberBytes(c.stored));
    EXPECT_EQ(value.whole, c.whole);
    EXPECT_EQ(value.unreadable, c.unreadable);
  }
  // A whole value is written as the engine stores it.
  EXPECT_EQ(paradox::EncodeValue(paradox::kNumber, 8, 176), pw::NumberBytes(176.0));
  // An empty value encodes to eight zero bytes, the NULL form, not to the encoding of zero.
  EXPECT_EQ(paradox::EncodeValue(paradox::kNumber, 8, std::nullopt), Bytes(8, 0));
}

// A Looks that is no whole number is shown for its record alone; the record cannot be written
// (the journal could not bring its value back) and the others can.
TEST(NumberFields, ANonWholeLooksIsShownAndItsRecordRefused) {
  TempFolder folder("items");
  const fs::path file = folder / "StdItems.DB";
  pw::TableOptions options = ItemTable({"", pw::ItemLayout::NumberLooks, pw::kNumber});
  // Indices here are zero-based record indices, so records[1] ("Sword") holds 12.5 and records[3]
  // holds -0.25.
  options.stored_numbers = {{1, 12.5}, {3, -0.25}};
  const Bytes old = pw::WriteTable(options);
  WriteBytes(file, old);
  const ServerTable table = OpenServerTable(file, TableSubject::Items);
  ASSERT_EQ(table.records.size(), 7u);
  // An unreadable Looks gives no code, only its text, and leaves its neighbours readable.
  EXPECT_EQ(table.records[1].code, std::nullopt);
  EXPECT_EQ(table.records[1].unreadable_code, "12.5");
  EXPECT_EQ(table.records[3].unreadable_code, "-0.25");
  EXPECT_EQ(table.records[2].unreadable_code, std::nullopt);
  EXPECT_EQ(table.records[5].code, 300);

  FailingFiles files;
  try {
    // Position 2 is records[1], whose Looks is 12.5, so the write is refused with that text as the
    // detail.
    SetFieldValue(file, TableSubject::Items, {2, 5, std::nullopt}, files, kNoon);
    ADD_FAILURE() << "written";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::UnreadableValue);
    EXPECT_EQ(refused.refusal().detail, "12.5");
    EXPECT_NE(std::string(refused.what()).find("record 2 (Sword) holds 12.5"), std::string::npos)
        << refused.what();
  }
  EXPECT_EQ(ReadBytes(file), old);
  // A refused write leaves no backup or journal beside the table.
  EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"StdItems.DB"});
  // Position 6 is records[5], which holds 300; it can still be changed while other records hold
  // unreadable values.
  SetFieldValue(file, TableSubject::Items, {6, 301, std::nullopt}, files, kNoon);
  options.records[5].code = 301;
  EXPECT_EQ(ReadBytes(file), pw::WriteTable(options));
}

// A Paradox table is recognised by its fields: a monster table is not an item table, nor the
// other way round, and a table with neither value field is damaged.
TEST(Subjects, ATableOfTheOtherSubjectIsRefusedAsWhatItIs) {
  TempFolder folder("items");
  pw::TableOptions monsters;
  monsters.records = {{kChickenGbk, 10}};
  WriteBytes(folder / "Monster.DB", pw::WriteTable(monsters));
  WriteBytes(folder / "StdItems.DB",
             pw::WriteTable(ItemTable({"", pw::ItemLayout::LongRecords, pw::kLong})));
  // Renaming field 3 from Appr leaves a table with neither Looks nor Appr.
  pw::TableOptions neither = monsters;
  neither.fields[3].name = "Shape";  // Appr
  WriteBytes(folder / "Other.DB", pw::WriteTable(neither));
  // A SQLite file with only a monster table, so asking it for items is refused as a monster table.
  MakeSqliteTable(folder / "Mir.DB", {{1, "鸡", 10}});

  struct Case {
    const char* file;
    TableSubject wanted;
    RefusalKind kind;
    const char* message;
  };
  // The subject found is named in the message along with its table and field; a table with neither
  // field is reported as damaged, naming the field that was expected.
  const Case cases[] = {
      {"Monster.DB", TableSubject::Items, RefusalKind::OtherSubject,
       "a monster table (Monster, field Appr), not an item table: nothing written"},
      {"StdItems.DB", TableSubject::Monsters, RefusalKind::OtherSubject,
       "an item table (StdItems, field Looks), not a monster table: nothing written"},
      {"Mir.DB", TableSubject::Items, RefusalKind::OtherSubject,
       "a monster table (Monster, field Appr), not an item table: nothing written"},
      {"Other.DB", TableSubject::Items, RefusalKind::Damaged, "no field named Looks"},
      {"Other.DB", TableSubject::Monsters, RefusalKind::Damaged, "no field named Appr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.wanted == TableSubject::Items ? " as items" : ""));
    try {
      OpenServerTable(folder / c.file, c.wanted);
      ADD_FAILURE() << "opened";
    } catch (const TableRefused& refused) {
      EXPECT_EQ(refused.refusal().kind, c.kind);
      EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos) << refused.what();
    }
    // A write is refused the same way, and writes nothing.
    const Bytes before = ReadBytes(folder / c.file);
    FailingFiles files;
    // SetFieldValue refuses with the same kind as OpenServerTable, and the bytes stay as they
    // were.
    EXPECT_EQ(KindOf([&] {
                SetFieldValue(folder / c.file, c.wanted, {1, 5, {}}, files, kNoon);
              }),
              c.kind);
    EXPECT_EQ(ReadBytes(folder / c.file), before);
  }
  // No refused open or write left any backup or journal file in the folder.
  EXPECT_EQ(FileNames(folder.path()),
            (std::vector<std::string>{"Mir.DB", "Monster.DB", "Other.DB", "StdItems.DB"}));
}

// One SQLite file holding a monster table and an item table; each item row gives its rowid, name,
// StdMode and Looks, and the rowid becomes the record's position.
class BothTables : public ::testing::Test {
 protected:
  BothTables() : folder_("items-sqlite") {
    MakeSqliteTable(file(), {{1, "鸡", 10}, {2, "鹿", std::nullopt}, {5, "牛魔王", 176}});
    AddSqliteItems(file(), {{1, "木剑", 5, 30},
                            {2, "金创药(小量)", 0, std::nullopt},
                            {4, "屠龙", 5, 3475},
                            {9, "木剑", std::nullopt, 31}});
  }
  fs::path file() const { return folder_ / "Mir.DB"; }
  TempFolder folder_;
};

TEST_F(BothTables, EachSubjectReadsItsOwnTable) {
  const ServerTable items = OpenServerTable(file(), TableSubject::Items);
  EXPECT_EQ(items.kind, TableKind::Sqlite);
  EXPECT_EQ(items.subject, TableSubject::Items);
  ASSERT_EQ(items.records.size(), 4u);
  EXPECT_EQ(items.records[1].name, "金创药(小量)");
  EXPECT_EQ(items.records[1].code, std::nullopt);
  // The position is the rowid, 4, not the record's index.
  EXPECT_EQ(items.records[2].position, 4);
  EXPECT_EQ(items.records[2].code, 3475);
  EXPECT_EQ(items.records[2].std_mode, 5);
  EXPECT_EQ(items.records[3].std_mode, std::nullopt);
  // With no subject given, the monster table is read.
  const ServerTable monsters = OpenServerTable(file());
  ASSERT_EQ(monsters.records.size(), 3u);
  EXPECT_EQ(monsters.records[2].code, 176);
}

// A change to one table leaves every row of the other exactly as it was; the journal holds
// both, and undo takes back the last, whichever table it was.
TEST_F(BothTables, AChangeToOneNeverTouchesTheOther) {
  const auto monsters = QuotedRows(file(), "Monster");
  const auto items = QuotedRows(file(), "StdItems");
  FailingFiles files;
  // Position 4 is 屠龙, whose Looks goes from 3475 to 100.
  const FieldChange looks =
      SetFieldValue(file(), TableSubject::Items, {4, 100, std::string("屠龙")}, files, kNoon);
  EXPECT_EQ(looks.old_code, 3475);
  EXPECT_EQ(QuotedRows(file(), "Monster"), monsters);
  auto items_changed = items;
  EXPECT_NE(QuotedRows(file(), "StdItems"), items);
  EXPECT_EQ(OpenServerTable(file(), TableSubject::Items).records[2].code, 100);
  // The backup holds the item rows as they were before the change.
  EXPECT_EQ(QuotedRows(looks.backup, "StdItems"), items);
  items_changed = QuotedRows(file(), "StdItems");

  // With no subject, position 5 (牛魔王) is changed in the monster table, from 176 to 10.
  const FieldChange appr = SetFieldValue(file(), {4 + 1, 10, std::nullopt}, files, kNoon);
  EXPECT_EQ(appr.subject, TableSubject::Monsters);
  EXPECT_EQ(QuotedRows(file(), "StdItems"), items_changed);

  const auto journal = JournalChanges(file());
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].subject, TableSubject::Items);
  EXPECT_EQ(journal[1].subject, TableSubject::Monsters);

  // Undo takes the newest journal entry first, so the monster change goes back while the item
  // change stays.
  const FieldChange first = UndoLastChange(file(), files, kNoon);
  EXPECT_EQ(first.subject, TableSubject::Monsters);
  EXPECT_EQ(QuotedRows(file(), "Monster"), monsters);
  EXPECT_EQ(QuotedRows(file(), "StdItems"), items_changed);
  const FieldChange second = UndoLastChange(file(), files, kNoon);
  EXPECT_EQ(second.subject, TableSubject::Items);
  EXPECT_EQ(second.position, 4);
  EXPECT_EQ(QuotedRows(file(), "StdItems"), items);
  EXPECT_EQ(QuotedRows(file(), "Monster"), monsters);
  // Once both entries are undone, a further undo is refused with NothingToUndo.
  EXPECT_EQ(KindOf([&] { UndoLastChange(file(), files, kNoon); }), RefusalKind::NothingToUndo);
}

// A journal an earlier version wrote (six columns, no table or field) holds monster changes,
// and undo takes them back from a file that holds both tables.
TEST_F(BothTables, AJournalWithoutTablesHoldsMonsterChanges) {
  {
    sqlite3* db = nullptr;
    sqlite3_open(archive::PathText(file()).c_str(), &db);
    // Both tables are changed directly, but only the monster change is entered in the journal
    // below; the item change is left to show that undo does not touch it.
    Exec(db, "UPDATE Monster SET Appr = 181 WHERE rowid = 5");
    Exec(db, "UPDATE StdItems SET Looks = 181 WHERE rowid = 4");
    sqlite3_close(db);
  }
  // The backup's name is the one the journal line points to.
  WriteBytes(folder_ / "Mir.DB.20261213-115203.bak", ReadBytes(file()));
  const std::string old_journal =
      "# Changes Pelorin made to Mir.DB, oldest first: time (UTC), position, name, old code, new "
      "code, backup\n2026-12-13T11:52:03Z\t5\t牛魔王\t176\t181\tMir.DB.20261213-115203.bak\n";
  // A six-column journal with no table or field columns, which must be read as monster changes.
  WriteBytes(JournalPath(file()), Bytes(old_journal.begin(), old_journal.end()));
  const auto items = QuotedRows(file(), "StdItems");

  const auto journal = JournalChanges(file());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].subject, TableSubject::Monsters);
  FailingFiles files;
  const FieldChange undone = UndoLastChange(file(), files, kNoon);
  EXPECT_EQ(undone.subject, TableSubject::Monsters);
  // Undo puts back the monster's old code, 176, and the item table keeps the Looks of 181 set
  // above.
  EXPECT_EQ(undone.new_code, 176);
  EXPECT_EQ(OpenServerTable(file()).records[2].code, 176);
  EXPECT_EQ(QuotedRows(file(), "StdItems"), items);
}

TEST(JournalLines, TableAndFieldColumns) {
  FieldChange change;
  change.time = "2026-12-13T12:00:00Z";
  change.position = 4;
  change.name = "屠龙";
  change.old_code = 3475;
  change.new_code = 100;
  change.backup = "Mir.DB.20261213-120000.bak";
  change.subject = TableSubject::Items;
  const std::string base = "2026-12-13T12:00:00Z\t4\t屠龙\t3475\t100\tMir.DB.20261213-120000.bak";
  // Columns are time, position, name, old code, new code and backup, then table and field for an
  // item change, then the mark when there is one.
  EXPECT_EQ(journal::FormatLine(change), base + "\tStdItems\tLooks\n");
  EXPECT_EQ(journal::FormatLine(change, journal::Mark::Pending),
            base + "\tStdItems\tLooks\tpending\n");
  for (journal::Mark mark : {journal::Mark::None, journal::Mark::Pending, journal::Mark::Undoing}) {
    const auto lines = journal::Parse(journal::FormatLine(change, mark), "folder");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mark, mark);
    EXPECT_EQ(lines[0].change.subject, TableSubject::Items);
    EXPECT_EQ(lines[0].change.new_code, 100);
  }
  // A monster change is written as an earlier version wrote it.
  change.subject = TableSubject::Monsters;
  // A monster change omits the table and field columns, so its line has six columns plus any mark.
  EXPECT_EQ(journal::FormatLine(change), base + "\n");
  EXPECT_EQ(journal::Parse(base + "\tpending\n", "f")[0].mark, journal::Mark::Pending);
  // Each of these is refused: an item table paired with the monster field, a table with no field,
  // and an unknown mark.
  for (const std::string& wrong :
       {base + "\tStdItems\tAppr\n", base + "\tMonster\n", base + "\tStdItems\tLooks\tlater\n"}) {
    SCOPED_TRACE(wrong);
    EXPECT_THROW(journal::Parse(wrong, "f"), journal::JournalError);
  }
}

}  // namespace
}  // namespace pelorin::server_tables
