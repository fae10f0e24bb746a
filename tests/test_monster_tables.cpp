// Reading monster tables: every quirk of real Paradox tables as the test-side writer lays them
// out, the damage a reader must refuse, SQLite tables, and recognising a kind by its content.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "archive/path_text.h"
#include "monster_fixture.h"
#include "server_tables/byte_pieces.h"
#include "server_tables/journal.h"
#include "server_tables/name_text.h"
#include "server_tables/paradox_format.h"
#include "server_tables/server_table.h"
#include "support/paradox_writer.h"

namespace pelorin::server_tables {
namespace {

using namespace testing;
namespace pw = paradox_writer;

// One record as a test expects to read it back: position counts from 1 in the order the block
// chain is followed, and an empty code stands for a NULL stored in the table.
struct Expected {
  std::int64_t position;
  std::string name;
  std::optional<std::int64_t> code;
};

// Asserts the count first, so the loop below never indexes past either vector; each mismatch is
// then traced to the index of the record it came from.
void ExpectRecords(const ServerTable& table, const std::vector<Expected>& expected) {
  ASSERT_EQ(table.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(table.records[i].position, expected[i].position);
    EXPECT_EQ(table.records[i].name, expected[i].name);
    EXPECT_EQ(table.records[i].code, expected[i].code);
  }
}

// Eight records, three a block, chained through blocks 5, 2 and 7 with block 3 free between
// them: GBK names under a 949 header, a 14-byte name, a name three times, a NULL code, a
// partly filled last block.
pw::TableOptions QuirkyTable(std::uint8_t code_type = pw::kShort, bool extra = false) {
  // Every field left unset keeps the writer's default, so the damage cases below change only what
  // they name and a failure points at one fault.
  pw::TableOptions options;
  options.fields = pw::MonsterFields(code_type, extra);
  options.code_page = 949;
  // Eight records at three a block fill the chain's blocks with 3, 3 and 2 records.
  options.records_per_block = 3;
  options.block_numbers = {5, 2, 7};
  options.free_blocks = {3};
  options.records = {{kChickenGbk, 10}, {kFullNameGbk, 176},   {kDeerGbk, 11},
                     {kChickenGbk, 10}, {"Hen", std::nullopt}, {kChickenGbk, 12},
                     {kDeerGbk, 0},     {"Skeleton", 32767}};
  return options;
}

// Positions run 1 to 8 in chain order even though the chain visits file blocks 5, 2 and 7, and the
// names come out as UTF-8 from GBK although the header states code page 949.
const std::vector<Expected> kQuirkyRecords{{1, "鸡", 10}, {2, kFullNameUtf8, 176},  {3, "鹿", 11},
                                           {4, "鸡", 10}, {5, "Hen", std::nullopt}, {6, "鸡", 12},
                                           {7, "鹿", 0},  {8, "Skeleton", 32767}};

TEST(ParadoxTable, ReadsEveryQuirkInChainOrder) {
  TempFolder folder("monsters");
  WriteBytes(folder / "Monster.DB", pw::WriteTable(QuirkyTable()));
  const ServerTable table = OpenServerTable(folder / "Monster.DB");
  EXPECT_EQ(table.kind, TableKind::Paradox);
  // 32767 is the largest short and also the last record's code; the long test below shows that
  // highest_code follows the field's type, not the records.
  EXPECT_EQ(table.highest_code, 32767);
  ExpectRecords(table, kQuirkyRecords);
  EXPECT_TRUE(table.warnings.empty());
}

TEST(ParadoxTable, LongCodeAmongExtraFieldsFoundByName) {
  TempFolder folder("monsters");
  pw::TableOptions options = QuirkyTable(pw::kLong, true);
  // 2000000 does not fit in a short, so reading it back proves the code field's long size is
  // honoured.
  options.records[7].code = 2000000;
  WriteBytes(folder / "Monster.DB", pw::WriteTable(options));
  const ServerTable table = OpenServerTable(folder / "Monster.DB");
  // The highest code is the largest 32-bit value even though no record holds it, because it comes
  // from the field's type.
  EXPECT_EQ(table.highest_code, 2147483647);
  std::vector<Expected> expected = kQuirkyRecords;
  expected[7].code = 2000000;
  ExpectRecords(table, expected);
}

// Field names are matched regardless of case; the table is cut to one record in block 1 with no
// free block so that only the renamed fields differ from a plain table.
TEST(ParadoxTable, FieldNamesInAnyLetterCase) {
  TempFolder folder("monsters");
  pw::TableOptions options = QuirkyTable();
  for (pw::TestField& field : options.fields) {
    if (field.name == "Name") field.name = "NAME";
    if (field.name == "Appr") field.name = "appr";
  }
  options.records = {{"Hen", 5}};
  options.block_numbers = {1};
  options.free_blocks = {};
  const Bytes bytes = pw::WriteTable(options);
  WriteBytes(folder / "Monster.DB", bytes);
  ExpectRecords(OpenServerTable(folder / "Monster.DB"), {{1, "Hen", 5}});
}

// A table written from default options must read as no records rather than be refused.
TEST(ParadoxTable, EmptyTable) {
  TempFolder folder("monsters");
  pw::TableOptions options;
  WriteBytes(folder / "Monster.DB", pw::WriteTable(options));
  EXPECT_TRUE(OpenServerTable(folder / "Monster.DB").records.empty());
}

// Either hook may be null; options are changed before the table is written and bytes after, so one
// case can break the layout the writer makes or the finished file.
struct DamageCase {
  const char* name;
  std::function<void(pw::TableOptions&)> change_options;
  std::function<void(Bytes&)> change_bytes;
  const char* fragment;
};

// Stores a 16-bit value low byte first at the given offset, as the header and block fields patched
// below are laid out.
void SetU16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The chain's first block is file block 5 (QuirkyTable); block n starts at 2048 + (n-1) * 2048.
constexpr std::size_t kBlock5 = 2048 + 4 * 2048;
// With the chain 5, 2, 7, the first two bytes of a block name the next block, so patching them at
// block 2 or block 5 redirects the chain.
constexpr std::size_t kBlock2 = 2048 + 1 * 2048;

class Damage : public ::testing::TestWithParam<DamageCase> {};

// Every case must raise TableRefused of kind Damaged whose detail holds the case's fragment and
// whose what() names the file; reading the table without a throw fails the test.
TEST_P(Damage, RefusedWithWhatIsWrong) {
  const DamageCase& c = GetParam();
  TempFolder folder("monsters");
  pw::TableOptions options = QuirkyTable();
  if (c.change_options) c.change_options(options);
  Bytes bytes = pw::WriteTable(options);
  if (c.change_bytes) c.change_bytes(bytes);
  WriteBytes(folder / "Monster.DB", bytes);
  try {
    OpenServerTable(folder / "Monster.DB");
    FAIL() << "a damaged table was read";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::Damaged);
    EXPECT_NE(refused.refusal().detail.find(c.fragment), std::string::npos)
        << refused.refusal().detail;
    EXPECT_NE(std::string(refused.what()).find("Monster.DB: damaged table: "), std::string::npos);
  }
}

// The name generator gives each instance its case's name, so a failing case shows up by name.
INSTANTIATE_TEST_SUITE_P(
    Tables, Damage,
    ::testing::Values(
        DamageCase{"HeaderLongerThanFile", nullptr, [](Bytes& b) { b.resize(1500); },
                   "longer than the file"},
        DamageCase{"RecordSizeNotTheFields", nullptr, [](Bytes& b) { SetU16(b, 0, b[0] + 2); },
                   "but a record is"},
        DamageCase{"FieldNameRunsOut", nullptr,
                   [](Bytes& b) { std::fill(b.begin() + 0x200, b.begin() + 2048, 'x'); },
                   "runs past the header"},
        DamageCase{"TooManyFieldsForTheHeader", nullptr, [](Bytes& b) { SetU16(b, 2, 0x200); },
                   "cannot hold"},
        DamageCase{"NoAppr", [](pw::TableOptions& o) { o.fields[3].name = "Look"; }, nullptr,
                   "no field named Appr"},
        DamageCase{"TwoNames",
                   [](pw::TableOptions& o) {
                     o.fields[1] = {"NAME", pw::kAlpha, 14};
                   },
                   nullptr, "two fields named Name"},
        DamageCase{"ApprAsText",
                   [](pw::TableOptions& o) {
                     o.fields[3] = {"Appr", pw::kAlpha, 2};
                   },
                   nullptr, "not a short or long"},
        DamageCase{"ShortOfFourBytes", nullptr,
                   [](Bytes& b) {
                     // Each field has two bytes from offset 0x78 and fields[3] is Appr, so this
                     // index reaches the fourth field's second byte.
                     b[0x78 + 2 * 3 + 1] = 4;  // Appr's size
                     // The record size grows by the same 2 bytes that Appr gained, so the
                     // record-size check passes and the refusal has to come from the four-byte
                     // short itself.
                     SetU16(b, 0, b[0] + 2);
                   },
                   "has a size of 4"},
        DamageCase{"ChainLoops", nullptr, [](Bytes& b) { SetU16(b, kBlock2, 5); },
                   "block 5 comes twice"},
        DamageCase{"BlockPastTheEnd", nullptr, [](Bytes& b) { SetU16(b, kBlock5, 40); },
                   "block 40 lies past the end"},
        DamageCase{"MoreRecordsThanStated", [](pw::TableOptions& o) { o.stated_records = 7; },
                   nullptr, "more than the 7 records stated"},
        DamageCase{"FewerRecordsThanStated", [](pw::TableOptions& o) { o.stated_records = 9; },
                   nullptr, "hold 8 records, not the 9 stated"},
        DamageCase{"AddedSizeNotWholeRecords", nullptr, [](Bytes& b) { SetU16(b, kBlock5 + 4, 7); },
                   "not a whole number of records"},
        DamageCase{"BlockOverfull", nullptr, [](Bytes& b) { SetU16(b, kBlock5 + 4, 56 * 40); },
                   "more than a block holds"},
        DamageCase{"NoBlockButRecords", nullptr, [](Bytes& b) { SetU16(b, 0x0E, 0); },
                   "no data block"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is no monster table, with the refusal kind and the text its message must end with
// after the file's path.
struct KindCase {
  const char* name;
  Bytes bytes;
  RefusalKind kind;
  const char* message;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// 512 zero bytes with "Standard Jet DB" at offset 4 imitate the start of an Access database, so
// the kind must be told from the content, not the .DB name.
Bytes AccessHeader() {
  Bytes bytes(512, 0);
  const std::string jet = "Standard Jet DB";
  std::copy(jet.begin(), jet.end(), bytes.begin() + 4);
  return bytes;
}

class Kinds : public ::testing::TestWithParam<KindCase> {};

// The full message is the file's PathText followed by the case's text; only the Access file is
// named by kind, the others get the generic wording.
TEST_P(Kinds, OtherFilesAreNotTables) {
  const KindCase& c = GetParam();
  TempFolder folder("monsters");
  WriteBytes(folder / "Monster.DB", c.bytes);
  try {
    OpenServerTable(folder / "Monster.DB");
    FAIL() << "opened";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, c.kind);
    EXPECT_EQ(refused.refusal().Message(), archive::PathText(folder / "Monster.DB") + c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Kinds,
    ::testing::Values(
        KindCase{"Access", AccessHeader(), RefusalKind::UnsupportedKind,
                 ": unsupported kind of table (an Access database)"},
        KindCase{"Text", Text("Name,Appr\n鸡,10\n"), RefusalKind::UnsupportedKind,
                 ": unsupported kind of table"},
        KindCase{"Empty", {}, RefusalKind::UnsupportedKind, ": unsupported kind of table"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is absent is CannotRead, unlike the empty file above, which exists and is
// UnsupportedKind.
TEST(Kinds, MissingFileCannotBeRead) {
  TempFolder folder("monsters");
  try {
    OpenServerTable(folder / "Monster.DB");
    FAIL() << "opened";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::CannotRead);
  }
}

// A SQLite file is recognised by its content despite the .DB name; rowids become positions with
// their gaps kept (1, 2, 5, 9), and 100000 shows that no short range applies.
TEST(SqliteTable, RowidsNamesAndNullCodesEvenNamedDotDB) {
  TempFolder folder("monsters");
  MakeSqliteTable(folder / "Monster.DB",
                  {{1, "鸡", 10}, {2, "鹿", std::nullopt}, {5, "鸡", 176}, {9, "Hen", 100000}});
  const ServerTable table = OpenServerTable(folder / "Monster.DB");
  EXPECT_EQ(table.kind, TableKind::Sqlite);
  ExpectRecords(table,
                {{1, "鸡", 10}, {2, "鹿", std::nullopt}, {5, "鸡", 176}, {9, "Hen", 100000}});
}

// Appr is overwritten with text, a real and a blob in rows 1 to 3; each must be reported in its
// own shown form while row 4 stays a plain code.
TEST(SqliteTable, OneUnreadableCodeLeavesTheOtherRowsUsable) {
  TempFolder folder("monsters");
  MakeSqliteTable(folder / "t.db", {{1, "鸡", 10}, {2, "鹿", 11}, {3, "羊", 12}, {4, "猪", 13}});
  {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "t.db").string().c_str(), &db);
    Exec(db,
         "UPDATE Monster SET Appr = 'ten' WHERE rowid = 1; UPDATE Monster SET Appr = 12.5 WHERE "
         "rowid = 2; UPDATE Monster SET Appr = x'0102' WHERE rowid = 3");
    sqlite3_close(db);
  }
  const ServerTable table = OpenServerTable(folder / "t.db");
  ASSERT_EQ(table.records.size(), 4u);
  // A text value is shown quoted, a real as written, and a blob only by its length.
  const std::optional<std::string> unreadable[] = {"'ten'", "12.5", "(2 bytes of binary data)",
                                                   std::nullopt};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(table.records[i].unreadable_code, unreadable[i]) << i;
  }
  // An unreadable row has no code at all, rather than a code converted from the stored value.
  EXPECT_EQ(table.records[0].code, std::nullopt);
  EXPECT_EQ(table.records[3].code, 13);
  // The readable row can be changed; the unreadable one is refused with nothing written.
  SetFieldValue(folder / "t.db", {4, 20, std::nullopt});
  EXPECT_EQ(OpenServerTable(folder / "t.db").records[3].code, 20);
  try {
    // Writing over an unreadable code must be refused with kind UnreadableValue and the shown
    // value as detail; the reopen after it checks that the stored value is still there.
    SetFieldValue(folder / "t.db", {1, 5, std::nullopt});
    ADD_FAILURE() << "an unreadable code was overwritten";
  } catch (const TableRefused& refused) {
    EXPECT_EQ(refused.refusal().kind, RefusalKind::UnreadableValue);
    EXPECT_EQ(refused.refusal().detail, "'ten'");
  }
  EXPECT_EQ(OpenServerTable(folder / "t.db").records[0].unreadable_code, "'ten'");
}

// A Monster table that lacks the needed columns counts as no table too; the detail lists the
// file's tables by name in sorted order, so Magic created first still comes after Guilds.
TEST(SqliteTable, ADatabaseWithoutAMonsterTableSaysWhichTablesItHas) {
  TempFolder folder("monsters");
  for (const auto& [file, sql, tables] :
       {std::tuple{"other.db", "CREATE TABLE Magic (Name TEXT); CREATE TABLE Guilds (Id INTEGER)",
                   "Guilds, Magic"},
        std::tuple{"columns.db", "CREATE TABLE Monster (Name TEXT, Race INTEGER)", "Monster"},
        std::tuple{"empty.db", "PRAGMA user_version = 1", ""}}) {
    SCOPED_TRACE(file);
    sqlite3* db = nullptr;
    sqlite3_open((folder / file).string().c_str(), &db);
    Exec(db, sql);
    sqlite3_close(db);
    try {
      OpenServerTable(folder / file);
      ADD_FAILURE() << file << " opened";
    } catch (const TableRefused& refused) {
      EXPECT_EQ(refused.refusal().kind, RefusalKind::NoTable);
      EXPECT_EQ(refused.refusal().wanted, TableSubject::Monsters);
      EXPECT_EQ(refused.refusal().detail, tables);
    }
  }
}

// Each value is encoded to exactly the stored bytes and those bytes decode back to it; the
// all-zero cases show how NULL is stored for either size, and 176 in two bytes is stored as 0x80
// 0xB0.
TEST(ParadoxFields, IntegersAsStored) {
  struct Case {
    std::optional<std::int64_t> value;
    std::size_t size;
    Bytes stored;
  };
  const Case cases[] = {
      {std::nullopt, 2, {0x00, 0x00}},
      {0, 2, {0x80, 0x00}},
      {176, 2, {0x80, 0xB0}},
      {32767, 2, {0xFF, 0xFF}},
      {-1, 2, {0x7F, 0xFF}},
      {std::nullopt, 4, {0, 0, 0, 0}},
      {1, 4, {0x80, 0, 0, 1}},
      {2147483647, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-2, 4, {0x7F, 0xFF, 0xFF, 0xFE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? std::to_string(*c.value) : "NULL");
    EXPECT_EQ(paradox::EncodeInteger(c.value, c.size), c.stored);
    EXPECT_EQ(paradox::DecodeInteger(c.stored), c.value);
  }
}

// A file compared with the pieces it should hold, read in chunks of every size from one byte
// to the whole file: piece and chunk boundaries fall anywhere.
TEST(BytePieces, ChunksEqualWhateverTheBoundaries) {
  // Seven bytes, compared with piece lists that match, differ in one byte, or are one byte short
  // or long; an empty piece must change nothing.
  const Bytes file{1, 2, 3, 4, 5, 6, 7};
  const Bytes head{1, 2, 3}, field{4, 5}, tail{6, 7}, other_field{4, 9}, short_tail{6};
  const Bytes longer_tail{6, 7, 8}, empty;
  struct Case {
    const char* name;
    std::vector<std::span<const std::uint8_t>> pieces;
    bool equal;
  };
  const std::vector<Case> cases{{"the same three pieces", {head, field, tail}, true},
                                {"with an empty piece", {head, empty, field, tail, empty}, true},
                                {"one piece", {file}, true},
                                {"another field", {head, other_field, tail}, false},
                                {"the file is longer", {head, field, short_tail}, false},
                                {"the file is shorter", {head, field, longer_tail}, false},
                                {"no pieces", {}, false}};
  for (const Case& c : cases) {
    for (std::size_t chunk = 1; chunk <= file.size(); ++chunk) {
      SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
      std::size_t at = 0;
      // Gives at most chunk bytes per call, never more than the buffer holds or the file has left,
      // and 0 once the file is used up; at keeps the read position across calls.
      const auto read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t size = std::min({chunk, buffer.size(), file.size() - at});
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), size, buffer.begin());
        at += size;
        return std::optional<std::size_t>(size);
      };
      // Each case runs with every chunk size from 1 to 7, so chunk edges fall both inside pieces
      // and on their borders.
      EXPECT_EQ(ChunksEqual(c.pieces, read), c.equal);
    }
  }
  const Bytes nothing;
  // No pieces against a reader that gives nothing at once is equal, while "no pieces" against the
  // seven-byte file above is not.
  EXPECT_EQ(ChunksEqual({}, [](auto) { return std::optional<std::size_t>(0); }), true);
  // A reader that fails gives no answer at all, neither equal nor unequal.
  EXPECT_EQ(ChunksEqual(std::vector<std::span<const std::uint8_t>>{nothing},
                        [](auto) { return std::optional<std::size_t>(); }),
            std::nullopt);
}

// A table's names are converted in one go; each must come out as it does alone, whatever
// bytes sit at either end of it. A byte that is no GBK character becomes the system's
// replacement character (U+FFFD with glibc, '?' on Windows) after what was readable.
TEST(NameText, NamesTogetherAsEachAlone) {
  struct Case {
    std::string_view gbk;
    std::string readable;  // what comes out, or comes first when the name holds a bad byte
    bool bad;
  };
  const std::vector<Case> cases{
      {"\xbc\xa6", "鸡", false},     // one GBK character
      {"", "", false},               // an empty name between others
      {"Hen", "Hen", false},         // ASCII only
      {"\xc2\xb9\xbc", "鹿", true},  // a full field cut inside its last character
      {"\xbc", "", true},            // nothing but the cut lead byte
      {"a\xff", "a", true},          // a byte that is never GBK
      {"\xc2\xb9Skeleton", "鹿Skeleton", false}};
  std::vector<std::string_view> names;
  for (const Case& c : cases) names.push_back(c.gbk);
  // Each name converted as part of the batch must equal its conversion alone, so no byte carries
  // over from one name into the next.
  const std::vector<std::string> together = GbkNamesToUtf8(names);
  ASSERT_EQ(together.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("name " + std::to_string(i));
    EXPECT_EQ(together[i], GbkToUtf8(cases[i].gbk));
    // A name with a bad byte must keep its readable start and add at least one byte for the
    // replacement character, whatever that character is on the platform.
    if (cases[i].bad) {
      EXPECT_TRUE(together[i].starts_with(cases[i].readable));
      EXPECT_GT(together[i].size(), cases[i].readable.size());
    } else {
      EXPECT_EQ(together[i], cases[i].readable);
    }
  }
  // An empty list converts to an empty list.
  EXPECT_TRUE(GbkNamesToUtf8({}).empty());
}

TEST(Journal, LinesRoundTripWithAwkwardNames) {
  FieldChange change;
  change.time = "2026-12-13T11:52:03Z";
  change.position = 7;
  change.name = "a\tb\\c\nd";
  change.old_code = std::nullopt;
  change.new_code = 176;
  change.backup = std::filesystem::path("/srv") / "Monster.DB.20261213-195203.bak";
  // Fields are tab-separated; tab, backslash and newline in the name are escaped, a NULL old code
  // is an empty field, and only the backup's file name is written, not its folder.
  const std::string line = journal::FormatLine(change);
  EXPECT_EQ(line,
            "2026-12-13T11:52:03Z\t7\ta\\tb\\\\c\\nd\t\t176\tMonster.DB.20261213-195203.bak\n");
  const std::string text = journal::Heading("Monster.DB") + line + line;
  // Parsing places each backup name in the folder given here, so moving the journal with its
  // backups keeps them found.
  const auto changes = journal::Parse(text, "/data");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].change.name, change.name);
  EXPECT_EQ(changes[1].change.old_code, std::nullopt);
  EXPECT_EQ(changes[1].change.new_code, 176);
  EXPECT_EQ(changes[1].change.backup,
            std::filesystem::path("/data") / "Monster.DB.20261213-195203.bak");
  EXPECT_EQ(changes[1].mark, journal::Mark::None);
  // Index 1 is the second change line; an empty replacement removes it and leaves the heading and
  // the first line.
  EXPECT_EQ(journal::WithChangeLine(text, 1, ""), journal::Heading("Monster.DB") + line);
  // A line with too few fields and one with a position that is not a number are both refused.
  EXPECT_THROW(journal::Parse("x\t1\n", "/data"), journal::JournalError);
  EXPECT_THROW(journal::Parse("t\tseven\tn\t1\t2\tb\n", "/data"), journal::JournalError);
}

// A line written before the table changes carries its mark until the change is confirmed.
TEST(Journal, MarkedLines) {
  FieldChange change;
  change.time = "2026-12-13T11:52:03Z";
  change.position = 3;
  change.name = "鹿";
  change.old_code = 1;
  change.new_code = 2;
  change.backup = "Monster.DB.20261213-195203.bak";
  const std::string plain = journal::FormatLine(change);
  const std::string pending = journal::FormatLine(change, journal::Mark::Pending);
  const std::string undoing = journal::FormatLine(change, journal::Mark::Undoing);
  // A mark is one more tab-separated field before the newline; a plain line has none.
  EXPECT_EQ(pending, plain.substr(0, plain.size() - 1) + "\tpending\n");
  EXPECT_EQ(undoing, plain.substr(0, plain.size() - 1) + "\tundoing\n");
  const std::string text = journal::Heading("Monster.DB") + plain + pending;
  const auto lines = journal::Parse(text, "/data");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].mark, journal::Mark::None);
  EXPECT_EQ(lines[1].mark, journal::Mark::Pending);
  EXPECT_EQ(journal::Parse(undoing, "/data")[0].mark, journal::Mark::Undoing);
  // Replacing the pending line with the plain one is how a change is confirmed, leaving the
  // heading and two plain lines.
  EXPECT_EQ(journal::WithChangeLine(text, 1, plain),
            journal::Heading("Monster.DB") + plain + plain);
  // An unknown mark word is refused rather than read as no mark.
  EXPECT_THROW(journal::Parse(plain.substr(0, plain.size() - 1) + "\tdone\n", "/data"),
               journal::JournalError);
}

TEST(Journal, BackupNames) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0; the name shows them as a four-digit year and a
  // month from 1, with each other field padded to two digits, so 9 hours become 09.
  local.tm_year = 126, local.tm_mon = 11, local.tm_mday = 3, local.tm_hour = 9, local.tm_min = 5,
  local.tm_sec = 7;
  EXPECT_EQ(journal::BackupName("/srv/Monster.DB", local, 1), "Monster.DB.20261203-090507.bak");
  // A count of 1 gives the plain name; any other count, here 3, is appended after a hyphen so
  // backups from the same second keep distinct names.
  EXPECT_EQ(journal::BackupName("/srv/Monster.DB", local, 3), "Monster.DB.20261203-090507-3.bak");
}

TEST(Refusals, MessagesNameTheFileAndTheFacts) {
  // One Refusal is reused for three kinds; Message() reads only the fields its kind needs, so the
  // name fields left set do not appear in the later messages.
  Refusal refusal;
  refusal.file = "Monster.DB";
  refusal.kind = RefusalKind::NameDiffers;
  refusal.position = 7;
  refusal.expected_name = "鸡";
  refusal.actual_name = "鹿";
  EXPECT_EQ(refusal.Message(), "Monster.DB: record 7 is named \"鹿\", not \"鸡\": nothing written");
  refusal.kind = RefusalKind::CodeOutOfRange;
  refusal.code = 40000, refusal.low = 0, refusal.high = 32767;
  EXPECT_EQ(refusal.Message(),
            "Monster.DB: the code must be a whole number from 0 to 32767 for this table, not "
            "40000");
  refusal.kind = RefusalKind::Locked;
  refusal.detail = "database is locked";
  EXPECT_EQ(refusal.Message(),
            "Monster.DB: locked by another program: nothing written (database is locked)");
}

// The database engine's lock files, whatever their letters' case, warn while a server holds
// them open; one left by a server that stopped says nothing.
TEST(ParadoxTable, LockFilesHeldOpenGiveAWarning) {
  TempFolder folder("monsters");
  WriteBytes(folder / "Monster.DB", pw::WriteTable(QuirkyTable()));
  // A lock file that no process holds open, as one left by a stopped server, gives no warning.
  WriteBytes(folder / "pdoxusrs.lck", {1, 2, 3});
  EXPECT_TRUE(OpenServerTable(folder / "Monster.DB").warnings.empty());
  // Keeping this stream open until the test ends is what makes the lock file count as held open
  // for the second read.
  std::ifstream held(folder / "pdoxusrs.lck", std::ios::binary);
  ASSERT_TRUE(held.good());
  const ServerTable table = OpenServerTable(folder / "Monster.DB");
  ASSERT_EQ(table.warnings.size(), 1u);
  EXPECT_NE(table.warnings[0].find("pdoxusrs.lck is held open"), std::string::npos);
  // The open lock file was seen, so no use elsewhere is left unreported.
  EXPECT_FALSE(table.open_elsewhere_unseen);
}

}  // namespace
}  // namespace pelorin::server_tables
