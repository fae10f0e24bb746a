// The monster list beside the pictures: each code's picture and why it is missing, the filter,
// from a monster to its pictures and back, the change "设为此怪物的外观" proposes and its texts,
// every refusal in Chinese, and the stamp that sees a table changed on disk.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "archive/code_table.h"
#include "browser/tables/code_change.h"
#include "browser/tables/monster_roster.h"
#include "browser/tables/monster_texts.h"
#include "browser/tables/table_stamp.h"
#include "monster_fixture.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {
namespace {

namespace fs = std::filesystem;
using server_tables::TableRecord;
using server_tables::testing::Bytes;
using server_tables::testing::TempFolder;

// Mon3: codes 20, 21, 22 at 0, 100, 250. Mon4: code 30 at 0, code 31 without a block, code 32
// at 60, the last block ending at 70. Mon5: codes 40 and 41 share the block at 0, code 42 at 40.
archive::CodeTable SmallTable() {
  // Each line lists, for archive MonN, the start slot of each of its codes in turn. A "-" marks a
  // code with no block. A line without a closing number, such as Mon3's, lets its last block run
  // to the archive's end.
  return archive::CodeTable::Parse(
      "3: 0 100 250\n"
      "4: 0 - 60 - - - - - - - 70\n"
      "5: 0 0 40\n");
}

// A Data folder: Mon3 of 300 slots with slot 100 empty and 250 damaged; Mon4 of 50 slots; no
// Mon5.
SlotFact SmallFolder(int archive, std::int64_t index) {
  // The checks run in a fixed order: unknown archive, then index past the slot count, then the two
  // special Mon3 slots. For example, Mon4 slot 60 is at or past 50 and becomes BeyondSlots, while
  // Mon3 slot 250 is under 300 and becomes Damaged.
  const std::map<int, std::int64_t> slots = {{3, 300}, {4, 50}};
  const auto found = slots.find(archive);
  if (found == slots.end()) return SlotFact::NoArchive;
  if (index >= found->second) return SlotFact::BeyondSlots;
  if (archive == 3 && index == 100) return SlotFact::Empty;
  if (archive == 3 && index == 250) return SlotFact::Damaged;
  return SlotFact::Picture;
}

// Positions 1 to 11 follow table order. 鹿王 has no code. Big's 1500 is covered by no table line.
// Zombie and Twin hold codes 40 and 41, which share Mon5's block at slot 0.
std::vector<TableRecord> SmallRecords() {
  struct Row {
    std::int64_t position;
    const char* name;
    std::optional<std::int64_t> code;
  };
  const Row rows[] = {
      {1, "鸡", 20},    {2, "Deer", 20}, {3, "鹿王", std::nullopt}, {4, "Skeleton", 21},
      {5, "骷髅", 22},  {6, "Oma", 32},  {7, "OmaKing", 31},        {8, "Zombie", 40},
      {9, "Big", 1500}, {10, "Hen", 30}, {11, "Twin", 41},
  };
  std::vector<TableRecord> records;
  for (const Row& row : rows) {
    TableRecord& record = records.emplace_back();
    record.position = row.position;
    record.name = row.name;
    record.code = row.code;
  }
  return records;
}

std::vector<MonsterRow> SmallRoster() {
  // BuildRoster takes the slot facts as a function, so these tests need no archives on disk.
  return BuildRoster(SmallRecords(), SmallTable(), SmallFolder);
}

// Turns row indices into the positions of those rows, so expectations can be written as table
// positions.
std::vector<std::int64_t> Positions(const std::vector<MonsterRow>& rows,
                                    const std::vector<std::size_t>& indices) {
  std::vector<std::int64_t> positions;
  for (std::size_t i : indices) positions.push_back(rows[i].position);
  return positions;
}

// others counts other rows with the same code, not the same block. 鸡 and Deer (both code 20) count
// each other, while Zombie and Twin share a block under different codes and both count 0. A row
// keeps its table picture even when the look says it is missing, as Zombie at {5,0} shows.
TEST(MonsterRoster, EachCodeShowsItsBlocksFirstPictureOrWhyNot) {
  const std::vector<MonsterRow> rows = SmallRoster();
  struct Expected {
    std::int64_t position;
    std::optional<PicturePlace> picture;
    CodeLook look;
    int others;
  };
  const Expected expected[] = {
      {1, PicturePlace{3, 0}, CodeLook::Shown, 1},
      {2, PicturePlace{3, 0}, CodeLook::Shown, 1},
      {3, std::nullopt, CodeLook::NoCode, 0},
      {4, PicturePlace{3, 100}, CodeLook::EmptySlot, 0},
      {5, PicturePlace{3, 250}, CodeLook::Damaged, 0},
      {6, PicturePlace{4, 60}, CodeLook::BeyondSlots, 0},
      {7, std::nullopt, CodeLook::NoBlock, 0},
      {8, PicturePlace{5, 0}, CodeLook::NoArchive, 0},
      {9, std::nullopt, CodeLook::NoBlock, 0},
      {10, PicturePlace{4, 0}, CodeLook::Shown, 0},
      {11, PicturePlace{5, 0}, CodeLook::NoArchive, 0},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(rows[i].position, expected[i].position);
    EXPECT_EQ(rows[i].picture, expected[i].picture);
    EXPECT_EQ(rows[i].look, expected[i].look);
    EXPECT_EQ(rows[i].others_with_code, expected[i].others);
    // SharesCode is true exactly when another row has the code. PictureMissing is true for every
    // look except Shown.
    EXPECT_EQ(rows[i].SharesCode(), expected[i].others > 0);
    EXPECT_EQ(PictureMissing(rows[i].look), expected[i].look != CodeLook::Shown);
  }
  // Names and codes pass through as the table holds them.
  EXPECT_EQ(rows[2].name, "鹿王");
  EXPECT_EQ(rows[2].code, std::nullopt);
  EXPECT_EQ(rows[8].code, 1500);
}

TEST(MonsterRoster, AnotherCodeTableMovesEveryPicture) {
  // Every block of Mon3 moves five slots up. Skeleton's code 21 now starts at 105, past the empty
  // slot 100, so it is shown. Hen's code 30 has no Mon4 line in this table, so it has no block.
  const archive::CodeTable other = archive::CodeTable::Parse("3: 5 105 255\n");
  const std::vector<MonsterRow> rows = BuildRoster(SmallRecords(), other, SmallFolder);
  EXPECT_EQ(rows[0].picture, (PicturePlace{3, 5}));
  EXPECT_EQ(rows[0].look, CodeLook::Shown);
  EXPECT_EQ(rows[3].picture, (PicturePlace{3, 105}));
  EXPECT_EQ(rows[3].look, CodeLook::Shown);    // slot 100 no longer matters
  EXPECT_EQ(rows[9].look, CodeLook::NoBlock);  // this table has no Mon4
}

// Four slots: a picture, an empty slot, a damaged one, a picture.
class FourSlots : public archive::Archive {
 public:
  // Four slots, with states taken from Header alone; Decode never yields a picture.
  FourSlots() { info_.slot_count = 4; }
  const archive::ArchiveInfo& Info() const override { return info_; }
  // Header calls index 1 Empty, index 2 Damaged, and every other index a Picture, including
  // indices outside the four slots.
  archive::SlotHeader Header(std::int64_t index) const override {
    archive::SlotHeader header;
    header.state = index == 1   ? archive::SlotState::Empty
                   : index == 2 ? archive::SlotState::Damaged
                                : archive::SlotState::Picture;
    return header;
  }
  archive::DecodeResult Decode(std::int64_t) const override { return {}; }

 private:
  archive::ArchiveInfo info_;
};

TEST(MonsterRoster, SlotFactsOfAnOpenArchive) {
  const FourSlots archive;
  EXPECT_EQ(SlotFactOf(nullptr, 0), SlotFact::NoArchive);
  EXPECT_EQ(SlotFactOf(&archive, 0), SlotFact::Picture);
  EXPECT_EQ(SlotFactOf(&archive, 1), SlotFact::Empty);
  EXPECT_EQ(SlotFactOf(&archive, 2), SlotFact::Damaged);
  EXPECT_EQ(SlotFactOf(&archive, 3), SlotFact::Picture);
  // Header would call slot 4 and slot -1 pictures, so these BeyondSlots results show that
  // SlotFactOf checks the slot count first.
  EXPECT_EQ(SlotFactOf(&archive, 4), SlotFact::BeyondSlots);
  EXPECT_EQ(SlotFactOf(&archive, -1), SlotFact::BeyondSlots);
}

TEST(MonsterRoster, PlaceOfACode) {
  const archive::CodeTable table = SmallTable();
  struct Case {
    std::optional<std::int64_t> code;
    std::optional<PicturePlace> place;
  };
  const Case cases[] = {
      {20, PicturePlace{3, 0}},  {22, PicturePlace{3, 250}}, {41, PicturePlace{5, 0}},
      {42, PicturePlace{5, 40}}, {31, std::nullopt},         {999, std::nullopt},
      {1000, std::nullopt},      {-1, std::nullopt},         {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // A code that shares a block gets the block's start: 41 gives Mon5 slot 0, the same as 40. A
    // "-" code, codes no line covers, a negative code and NULL all have no place.
    EXPECT_EQ(PlaceOfCode(table, c.code), c.place) << c.code.value_or(-999);
  }
}

TEST(MonsterFilter, ReadsANamePartOrACode) {
  using Kind = MonsterFilter::Kind;
  struct Case {
    const char* text;
    MonsterFilter filter;
  };
  // Surrounding blanks are dropped and ASCII letters are lowercased for name search. A leading
  // '#', full-width or not, with digits (full-width digits too, spaces allowed after the '#')
  // makes a code filter. '#' alone is everything. A '#' with other characters or a minus sign
  // matches nothing. A '#' later in the text is just part of a name.
  const Case cases[] = {
      {"", {Kind::Everything, "", 0}},     {"  \t", {Kind::Everything, "", 0}},
      {"OmA", {Kind::Name, "oma", 0}},     {"  鹿王\xE3\x80\x80", {Kind::Name, "鹿王", 0}},
      {"#176", {Kind::Code, "", 176}},     {"# 176 ", {Kind::Code, "", 176}},
      {"＃１７６", {Kind::Code, "", 176}}, {"#1500", {Kind::Code, "", 1500}},
      {"#", {Kind::Everything, "", 0}},    {"＃ ", {Kind::Everything, "", 0}},
      {"#17a", {Kind::NoMatch, "", 0}},    {"#-1", {Kind::NoMatch, "", 0}},
      {"a#1", {Kind::Name, "a#1", 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMonsterFilter(c.text), c.filter) << c.text;
}

TEST(MonsterFilter, KeepsTheRowsThatMatch) {
  const std::vector<MonsterRow> rows = SmallRoster();
  struct Case {
    const char* text;
    bool missing_only;
    std::vector<std::int64_t> positions;
  };
  // "e" matches Deer, Skeleton, Zombie and Hen, because the lowercase search finds 'e' in each
  // name. With missing_only, the rows that show a picture (1, 2 and 10) are dropped before the
  // filter applies, which is why "#20" and "#30" then match nothing.
  const Case cases[] = {
      {"", false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"oma", false, {6, 7}},
      {"OMAK", false, {7}},
      {"e", false, {2, 4, 8, 10}},
      {"鹿", false, {3}},  // Chinese matches exactly: not "Deer"
      {"骷髅", false, {5}},
      {"#20", false, {1, 2}},
      {"＃２０", false, {1, 2}},
      {"#1500", false, {9}},
      {"#7", false, {}},
      {"#2x", false, {}},
      {"", true, {3, 4, 5, 6, 7, 8, 9, 11}},
      {"oma", true, {6, 7}},
      {"#20", true, {}},
      {"#30", true, {}},
      {"#40", true, {8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Positions(rows, FilterRoster(rows, ParseMonsterFilter(c.text), c.missing_only)),
              c.positions)
        << c.text << (c.missing_only ? " (missing only)" : "");
  }
}

TEST(MonsterFilter, OnlyAsciiLettersIgnoreCase) {
  MonsterRow accented;
  // Only ASCII letters fold. "Àb" matches ÀB through B, but "àb" does not, because À and à stay
  // distinct.
  accented.name = "ÀB";  // À is not an ASCII letter
  EXPECT_TRUE(RowMatches(accented, ParseMonsterFilter("Àb"), false));
  EXPECT_FALSE(RowMatches(accented, ParseMonsterFilter("àb"), false));
}

TEST(MonstersOfPicture, EveryPictureOfABlockLeadsToItsMonsters) {
  const std::vector<MonsterRow> rows = SmallRoster();
  const archive::CodeTable table = SmallTable();
  struct Case {
    PicturePlace picture;
    std::vector<std::int64_t> positions;
  };
  // Any slot inside a block leads to that block's codes and their monsters. The table alone
  // decides this: Mon4 slot 65 finds Oma even though the folder's Mon4 has only 50 slots. Slot 40
  // of Mon5 starts code 42, which no record uses.
  const Case cases[] = {
      {{3, 0}, {1, 2}},                     // the block's first picture
      {{3, 57}, {1, 2}},                    // a later frame of the same block
      {{3, 100}, {4}},    {{3, 299}, {5}},  // the last block runs to the archive's end
      {{4, 65}, {6}},      // the table's block, whether the folder has the picture or not
      {{4, 70}, {}},       // past the last block
      {{5, 10}, {8, 11}},  // codes 40 and 41 share the block
      {{5, 40}, {}},       // code 42: nobody
      {{9, 0}, {}},        // an archive the table does not know
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Positions(rows, MonstersOfPicture(rows, table, c.picture)), c.positions)
        << "Mon" << c.picture.archive << " " << c.picture.index;
  }
  // Slot 9 falls in Mon3's block at 0 (code 20), so the text names both monsters that have that
  // code.
  EXPECT_EQ(texts::UsersOfPictureText(NamesOfRows(rows, MonstersOfPicture(rows, table, {3, 9}))),
            "使用此外观的怪物：鸡、Deer");
}

TEST(FieldChange, ProposesOrSaysWhyNot) {
  const std::vector<MonsterRow> rows = SmallRoster();
  const archive::CodeTable table = SmallTable();
  struct Case {
    const char* name;
    const MonsterRow* monster;
    std::optional<PicturePlace> picture;
    std::int64_t highest;
    std::variant<CodeChangeProposal, NoProposal> result;
  };
  // Each case gives the monster, the chosen picture, the highest code the field holds and the
  // expected result. The proposed code is the code of the block that holds the picture. The old
  // picture and look come from the monster's row. The new picture is the block's start, not the
  // frame chosen: 鹿王 picks slot 120 and gets code 21 with {3,100}.
  const Case cases[] = {
      {"no monster", nullptr, PicturePlace{3, 0}, 32767, NoProposal::NoMonster},
      {"no picture", &rows[0], std::nullopt, 32767, NoProposal::NoPicture},
      {"picture outside every block", &rows[0], PicturePlace{4, 70}, 32767,
       NoProposal::PictureWithoutCode},
      {"an archive the table does not know", &rows[0], PicturePlace{9, 0}, 32767,
       NoProposal::PictureWithoutCode},
      {"code larger than the field", &rows[0], PicturePlace{4, 0}, 25, NoProposal::CodeDoesNotFit},
      {"the code it has", &rows[0], PicturePlace{3, 57}, 32767, NoProposal::SameCode},
      {"NULL to a code, from a later frame", &rows[2], PicturePlace{3, 120}, 32767,
       CodeChangeProposal{3, "鹿王", std::nullopt, 21, "small", std::nullopt, CodeLook::NoCode,
                          PicturePlace{3, 100}}},
      {"shared block: the highest code", &rows[5], PicturePlace{5, 5}, 32767,
       CodeChangeProposal{6, "Oma", 32, 41, "small", PicturePlace{4, 60}, CodeLook::BeyondSlots,
                          PicturePlace{5, 0}}},
      {"highest code that fits", &rows[0], PicturePlace{4, 0}, 30,
       CodeChangeProposal{1, "鸡", 20, 30, "small", PicturePlace{3, 0}, CodeLook::Shown,
                          PicturePlace{4, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProposeCodeChange(c.monster, c.picture, table, "small", c.highest), c.result)
        << c.name;
  }
}

TEST(FieldChange, AsksTheTableForTheRecordAsShown) {
  // A proposal for OmaKing (position 7) to take code 22.
  const CodeChangeProposal proposal{
      7, "OmaKing", 31, 22, "720", std::nullopt, CodeLook::NoBlock, PicturePlace{3, 250}};
  // The request carries the position, the new code and the name as the window shows it. The
  // NameDiffers refusal further down reports a record whose name is not the expected one.
  const server_tables::SetValueRequest request = RequestOf(proposal);
  EXPECT_EQ(request.position, 7);
  EXPECT_EQ(request.code, 22);
  EXPECT_EQ(request.expected_name, "OmaKing");
}

TEST(MonsterTexts, RowsAndPictures) {
  const std::vector<MonsterRow> rows = SmallRoster();
  EXPECT_EQ(texts::MonsterCodeText(176), "176");
  EXPECT_EQ(texts::MonsterCodeText(std::nullopt), "NULL");
  EXPECT_EQ(texts::SharedCodeText(20, 2), "另有 2 个怪物使用代码 20");
  EXPECT_EQ(texts::PlaceText({18, 1440}), "Mon18 序号 1440");
  // Row indices into SmallRoster, paired with their texts: 0 is 鸡 (shown, no text), 2 鹿王, 3
  // Skeleton, 4 骷髅, 5 Oma, 6 OmaKing, 7 Zombie. Each missing look has its own reason.
  const std::pair<std::size_t, const char*> looks[] = {
      {0, ""},
      {2, "没有这张图片：外观代码为 NULL"},
      {3, "没有这张图片：Mon3 序号 100 是空位置"},
      {4, "没有这张图片：Mon3 序号 250 已损坏"},
      {5, "没有这张图片：Mon4 序号 60 超出了图库的范围"},
      {6, "没有这张图片：当前代码表中代码 31 没有对应的图片"},
      {7, "没有这张图片：Mon5 不在 Data 文件夹中，或无法读取"},
  };
  for (const auto& [row, text] : looks) EXPECT_EQ(texts::CodeLookText(rows[row]), text);
}

TEST(MonsterTexts, NamesJoinedAndCut) {
  const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f",
                                           "g", "h", "i", "j", "k", "l"};
  EXPECT_EQ(texts::JoinNames({}), "");
  EXPECT_EQ(texts::JoinNames({"鸡"}), "鸡");
  EXPECT_EQ(texts::JoinNames({"鸡", "Deer"}), "鸡、Deer");
  // By default ten names are joined and the rest are counted, so twelve names show a to j and "等
  // 12 个". The second argument sets the limit, and three names with a limit of 3 are shown in
  // full.
  EXPECT_EQ(texts::JoinNames(twelve), "a、b、c、d、e、f、g、h、i、j 等 12 个");
  EXPECT_EQ(texts::JoinNames({"a", "b", "c"}, 3), "a、b、c");
  EXPECT_EQ(texts::UsersOfPictureText({"鸡", "Deer"}), "使用此外观的怪物：鸡、Deer");
  EXPECT_EQ(texts::UsersOfPictureText({}), "没有怪物使用此外观");
}

TEST(MonsterTexts, Confirmation) {
  const CodeChangeProposal from_shown{
      1, "鸡", 20, 30, "720", PicturePlace{3, 0}, CodeLook::Shown, PicturePlace{4, 0}};
  EXPECT_EQ(texts::ConfirmChangeTitle(), "设为此怪物的外观");
  EXPECT_EQ(texts::ConfirmChangeText(from_shown),
            "怪物：鸡（第 1 条）\n外观代码：20 → 30\n代码表：720");
  EXPECT_EQ(texts::OldPictureCaption(from_shown), "原外观：Mon3 序号 0");
  EXPECT_EQ(texts::NewPictureCaption(from_shown), "新外观：Mon4 序号 0");

  // With no old code and no old picture, the old caption shows the look's reason instead of a
  // place.
  const CodeChangeProposal from_null{
      3, "鹿王", std::nullopt, 21, "classic", std::nullopt, CodeLook::NoCode, PicturePlace{3, 100}};
  EXPECT_EQ(texts::ConfirmChangeText(from_null),
            "怪物：鹿王（第 3 条）\n外观代码：NULL → 21\n代码表：classic");
  EXPECT_EQ(texts::OldPictureCaption(from_null), "原外观：没有这张图片：外观代码为 NULL");

  // Where a running server cannot be seen, the confirmation says so before anything is written.
  CodeChangeProposal unseen = from_shown;
  // Only this flag adds the warning about a running server, as a fourth line of the confirmation.
  unseen.open_elsewhere_unseen = true;
  EXPECT_EQ(texts::ConfirmChangeText(unseen),
            "怪物：鸡（第 1 条）\n外观代码：20 → 30\n代码表：720\n"
            "注意：无法得知是否有其他程序（例如正在运行的服务器）打开了此怪物表；"
            "如果服务器正在运行，请先停止服务器再修改");

  const CodeChangeProposal from_missing{
      8, "Zombie", 40, 20, "720", PicturePlace{5, 0}, CodeLook::NoArchive, PicturePlace{3, 0}};
  EXPECT_EQ(texts::OldPictureCaption(from_missing),
            "原外观：没有这张图片：Mon5 不在 Data 文件夹中，或无法读取");

  std::set<std::string> reasons;
  // Each reason must have a non-empty text, and the set must hold five texts, so no two reasons
  // share a sentence.
  for (NoProposal reason :
       {NoProposal::NoMonster, NoProposal::NoPicture, NoProposal::PictureWithoutCode,
        NoProposal::CodeDoesNotFit, NoProposal::SameCode}) {
    EXPECT_FALSE(texts::NoProposalText(reason).empty());
    reasons.insert(texts::NoProposalText(reason));
  }
  EXPECT_EQ(reasons.size(), 5u);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after each hit, so overlapping hits are counted: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(MonsterTexts, EveryRefusalInOneSentenceNamingTheTableOnce) {
  using server_tables::RefusalKind;
  // One set of facts serves every kind of refusal. The file sits under two folders so that the
  // text can be checked for naming only the file.
  server_tables::Refusal facts;
  facts.file = fs::path("server") / "data" / "Monster.DB";
  facts.position = 7;
  facts.expected_name = "鸡";
  facts.actual_name = "鹿";
  facts.code = 40000;
  facts.low = 0;
  facts.high = 32767;
  facts.detail = "library words";  // English from the library: never in the sentence
  facts.held = fs::path("server") / "data" / "PDOXUSRS.LCK";
  struct Case {
    RefusalKind kind;
    std::vector<std::string> facts;  // what the sentence must say besides the file's name
  };
  const Case cases[] = {
      {RefusalKind::CannotRead, {"无法读取"}},
      {RefusalKind::UnsupportedKind, {"不是 Paradox 或 SQLite 怪物表"}},
      {RefusalKind::Damaged, {"已损坏"}},
      {RefusalKind::NoSuchRecord, {"第 7 条", "未写入任何内容"}},
      {RefusalKind::NameDiffers, {"第 7 条", "「鹿」", "「鸡」", "未写入任何内容"}},
      {RefusalKind::CodeOutOfRange, {"40000", "0 到 32767", "未写入任何内容"}},
      {RefusalKind::SameCode, {"「鹿」（第 7 条）", "40000"}},
      {RefusalKind::ReadOnly, {"只读", "未写入任何内容"}},
      {RefusalKind::Locked, {"占用", "PDOXUSRS.LCK 正被打开", "未写入任何内容"}},
      {RefusalKind::IndexOnCode, {"索引", "PDOXUSRS.LCK", "未写入任何内容"}},
      {RefusalKind::ChangedMeanwhile, {"其他程序修改", "重新读取", "未写入任何内容"}},
      {RefusalKind::WriteFailed, {"出错", "保持原样"}},
      {RefusalKind::JournalFailed, {"修改已写入", "撤销"}},
      {RefusalKind::NothingToUndo, {"没有可以撤销的修改"}},
      {RefusalKind::JournalDamaged, {"修改记录", "已损坏", "未写入任何内容"}},
      {RefusalKind::Busy, {"等了 10 秒", "另一个窗口或命令仍在写入", "未写入任何内容"}},
      {RefusalKind::LastChangeOverwritten,
       {"「鸡」（第 7 条）", "改为 40000", "已被其他程序改名为「鹿」", "未写入任何内容"}},
      {RefusalKind::Interrupted, {"被中断", "未写入任何内容"}},
      {RefusalKind::OtherSubject, {"是怪物表，不是物品表", "未写入任何内容"}},
      {RefusalKind::UnreadableValue, {"第 7 条", "library words", "不是整数", "未写入任何内容"}},
      {RefusalKind::NoTable, {"没有可用的怪物表", "Name 与 Appr", "其中的表：library words"}},
  };
  // For every kind the sentence must name Monster.DB exactly once, never contain "server" from the
  // path, stay on one line, and include the listed facts.
  std::set<std::string> sentences;
  for (const Case& c : cases) {
    facts.kind = c.kind;
    const std::string text = texts::RefusalText(facts);
    SCOPED_TRACE(text);
    EXPECT_EQ(Occurrences(text, "Monster.DB"), 1u);
    EXPECT_EQ(Occurrences(text, "server"), 0u);  // the file's name, not its whole path
    EXPECT_EQ(Occurrences(text, "\n"), 0u);
    for (const std::string& fact : c.facts) EXPECT_NE(text.find(fact), std::string::npos) << fact;
    // The library's words appear only where they are the fact itself (a value, table names).
    if (c.kind != RefusalKind::UnreadableValue && c.kind != RefusalKind::NoTable) {
      EXPECT_EQ(Occurrences(text, "library"), 0u);
    }
    sentences.insert(text);
  }
  // Every kind gets a different sentence. The count check holds only while NoTable is the last
  // enumerator and the values count up from zero.
  EXPECT_EQ(sentences.size(), std::size(cases));
  EXPECT_EQ(static_cast<int>(RefusalKind::NoTable) + 1,
            static_cast<int>(std::size(cases)));  // a new kind needs its sentence here
  // The same refusals of the item table speak of the item table and its Looks only.
  for (const Case& c : cases) {
    // Refusals about the item table contain neither 怪物 nor 代码. OtherSubject is skipped.
    if (c.kind == RefusalKind::OtherSubject) continue;  // names both tables
    facts.kind = c.kind;
    facts.wanted = server_tables::TableSubject::Items;
    const std::string text = texts::RefusalText(facts, server_tables::TableSubject::Items);
    SCOPED_TRACE(text);
    EXPECT_EQ(Occurrences(text, "怪物"), 0u);
    EXPECT_EQ(Occurrences(text, "代码"), 0u);
  }
  facts.wanted = server_tables::TableSubject::Monsters;
  facts.kind = RefusalKind::NoTable;
  // With an empty detail, the NoTable sentence says the file holds no tables at all, instead of
  // listing the library's table names.
  facts.detail.clear();
  EXPECT_EQ(
      texts::RefusalText(facts),
      "Monster.DB 中没有可用的怪物表（需要 Monster 表，带 Name 与 Appr 字段），其中没有任何表");
  facts.detail = "PDOXUSRS.LCK";

  facts.kind = RefusalKind::Locked;
  // The parenthesis naming PDOXUSRS.LCK comes from held, not from detail. Once held is cleared it
  // disappears, even though detail still holds that name.
  EXPECT_EQ(texts::RefusalText(facts),
            "怪物表 Monster.DB 正被其他程序（例如正在运行的服务器）占用（PDOXUSRS.LCK 正被打开），"
            "未写入任何内容，请先停止服务器");
  facts.held.clear();
  EXPECT_EQ(texts::RefusalText(facts),
            "怪物表 Monster.DB 正被其他程序（例如正在运行的服务器）占用，未写入任何内容，"
            "请先停止服务器");
  facts.kind = RefusalKind::UnsupportedKind;
  facts.detail = server_tables::kAccessDatabase;
  // For UnsupportedKind, a detail of kAccessDatabase adds the kind of file in Chinese.
  EXPECT_EQ(texts::RefusalText(facts),
            "Monster.DB 不是 Paradox 或 SQLite 怪物表（而是 Access 数据库）");
  facts.kind = RefusalKind::ReadOnly;
  facts.detail.clear();
  EXPECT_EQ(texts::RefusalText(facts), "怪物表 Monster.DB 或其所在文件夹是只读的，未写入任何内容");
  EXPECT_EQ(texts::ChangedOnDiskText(facts.file),
            "怪物表 Monster.DB 在读取之后已被其他程序修改，未写入任何内容，请重新读取后再修改");
}

TEST(MonsterTexts, AWriteCutShortSaysWhatToPutBackInChinese) {
  using server_tables::Leftover;
  server_tables::Refusal facts;
  facts.kind = server_tables::RefusalKind::Interrupted;
  facts.file = fs::path("data") / "Monster.DB";
  facts.detail = "library words";
  struct Case {
    Leftover leftover;
    std::string put_back, backup;
    std::string expected;
  };
  // put_back is the file to rename back into place and backup is an older copy. When only put_back
  // is set, it is called the latest backup. With neither, the text says no backup was found. Only
  // file names appear, never the data folder.
  const Case cases[] = {
      {Leftover::TableMissing, "Monster.DB.pelorin-new", "Monster.DB.20261213-115100.bak",
       "怪物表 Monster.DB 不见了：上一次写入被中断，请把已写好的新表 Monster.DB.pelorin-new 改名为 "
       "Monster.DB（或放回修改前的备份 Monster.DB.20261213-115100.bak），未写入任何内容"},
      {Leftover::TableMissing, "Monster.DB.20261213-115100.bak", "",
       "怪物表 Monster.DB 不见了：上一次写入被中断，请把最新的备份 Monster.DB.20261213-115100.bak "
       "改名为 Monster.DB，未写入任何内容"},
      {Leftover::TableMissing, "", "",
       "怪物表 Monster.DB 不见了：上一次写入被中断，也没有找到它的备份，未写入任何内容"},
      {Leftover::HotJournal, "Monster.DB-journal", "",
       "怪物表 Monster.DB 的上一次写入中途停止，留下了 Monster.DB-journal，只有能写入该表的程序"
       "才能把它恢复原样：请让该表及其文件夹可写后重新打开，未写入任何内容"},
  };
  for (const Case& c : cases) {
    facts.leftover = c.leftover;
    facts.put_back = c.put_back.empty() ? fs::path() : fs::path("data") / c.put_back;
    facts.backup = c.backup.empty() ? fs::path() : fs::path("data") / c.backup;
    EXPECT_EQ(texts::RefusalText(facts), c.expected);
  }
  // A marked journal whose record now holds 99, which is neither the old 176 nor the new 172. The
  // text points to the backup and to the journal line to edit.
  facts.leftover = Leftover::JournalMarked;
  facts.position = 4;
  facts.expected_name = facts.actual_name = "骷髅";
  facts.old_code = 176;
  facts.code = 172;
  facts.code_now = 99;
  facts.backup = fs::path("data") / "Monster.DB.20261213-115100.bak";
  EXPECT_EQ(
      texts::RefusalText(facts),
      "怪物表 Monster.DB 的上一次写入被中断，而「骷髅」（第 4 条）的外观代码现在是 99，"
      "既不是原来的 176 也不是新的 172：其他程序改动过它；备份 Monster.DB.20261213-115100.bak "
      "保存着修改前的表，请检查这条记录，然后在 Monster.DB.pelorin-journal "
      "中删去最后一行的最后一栏（修改有效）或整行，未写入任何内容");
}

TEST(MonsterRoster, SortingByAColumnKeepsTheTableOrderAmongEqualsAndNullLast) {
  const auto row = [](std::int64_t position, std::string name, std::optional<std::int64_t> code) {
    MonsterRow made;
    made.position = position;
    made.name = std::move(name);
    made.code = code;
    return made;
  };
  // Rows 0 and 3 share code 10 and row 1 has no code. Each case sorts the scrambled index list {3,
  // 1, 0, 2} in place.
  const std::vector<MonsterRow> rows = {row(1, "鹿", 10), row(2, "Hen", std::nullopt),
                                        row(3, "鸡", 176), row(4, "Ant", 10)};
  struct Case {
    MonsterColumn column;
    bool descending;
    std::vector<std::size_t> expected;
  };
  // Equal codes keep table order (0 before 3) in both directions, and NULL comes last in both. The
  // name order puts the ASCII names first and 鸡 before 鹿.
  const Case cases[] = {
      {MonsterColumn::Code, false, {0, 3, 2, 1}},     {MonsterColumn::Code, true, {2, 0, 3, 1}},
      {MonsterColumn::Name, false, {3, 1, 2, 0}},     {MonsterColumn::Position, true, {3, 2, 1, 0}},
      {MonsterColumn::Position, false, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> shown = {3, 1, 0, 2};
    SortMonsters(shown, rows, c.column, c.descending);
    EXPECT_EQ(shown, c.expected) << static_cast<int>(c.column) << " " << c.descending;
  }
}

TEST(MonsterTexts, TheUndoButtonNamesTheChangeAndItsQuestionWhoMadeIt) {
  server_tables::FieldChange change;
  change.position = 3;
  change.name = "鹿";
  change.old_code = 161;
  change.new_code = 170;
  EXPECT_EQ(texts::UndoTip(change), "撤销：鹿 161 → 170");
  // With true, the undo question adds that the whole table is backed up first.
  EXPECT_EQ(texts::ConfirmUndoText(change, true),
            "把「鹿」（第 3 条）的外观代码由 170 恢复为 161？\n撤销前会先备份整个怪物表。");
  change.old_code = std::nullopt;
  // A change from NULL shows NULL in the undo tip.
  EXPECT_EQ(texts::UndoTip(change), "撤销：鹿 NULL → 170");
  EXPECT_EQ(texts::ReloadedAfterChangeText(fs::path("data") / "Monster.DB"),
            "怪物表 Monster.DB 已被其他程序修改，已重新读取");
}

TEST(MonsterTexts, StatusAfterAChangeAndAnUndo) {
  server_tables::FieldChange change;
  change.position = 7;
  change.name = "鸡";
  change.old_code = std::nullopt;
  change.new_code = 176;
  change.backup = fs::path("/srv/data/Monster.DB.20261213-120000.bak");
  // Unlike the refusals, the change and undo statuses give the backup's full path. Both statuses
  // end by asking for the server to reload the table.
  EXPECT_EQ(texts::ChangedStatus(change),
            "已将「鸡」（第 7 条）的外观代码由 NULL 改为 176。备份：/srv/data/"
            "Monster.DB.20261213-120000.bak。请在服务器中重新加载怪物表");
  change.old_code = 176;
  change.new_code = std::nullopt;
  EXPECT_EQ(texts::UndoneStatus(change),
            "已撤销：「鸡」（第 7 条）的外观代码由 176 恢复为 NULL。备份：/srv/data/"
            "Monster.DB.20261213-120000.bak。请在服务器中重新加载怪物表");

  server_tables::ServerTable table;
  table.file = fs::path("data") / "Monster.DB";
  table.records.resize(3);
  table.warnings = {"PDOXUSRS.NET is beside the table"};
  // The opened status counts the records, and each warning follows "注意：" as the library wrote it.
  EXPECT_EQ(texts::TableOpenedStatus(table),
            "怪物表 Monster.DB：3 个怪物\n注意：PDOXUSRS.NET is beside the table");
}

TEST(TableStamp, SeesAnyChangeOfTheBytes) {
  TempFolder folder("browser-stamp");
  const fs::path table = folder / "Monster.DB";
  server_tables::testing::WriteBytes(table, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  // A fresh stamp of an eight-byte table with no -wal file beside it, compared once with an
  // immediate restamp.
  const TableStamp read = StampTable(table);
  ASSERT_TRUE(read.table);
  EXPECT_EQ(read.table->size, 8u);
  EXPECT_FALSE(read.write_log);
  EXPECT_FALSE(ChangedSince(read, StampTable(table)));

  struct Case {
    const char* name;
    Bytes table;
    std::optional<Bytes> write_log;
    bool changed;
  };
  // The stamp goes by the bytes: rewriting identical bytes is no change, while swapping two bytes
  // at the same length is. A -wal file appearing counts as a change even when it is empty.
  const Case cases[] = {
      {"written again as it was", {1, 2, 3, 4, 5, 6, 7, 8}, std::nullopt, false},
      {"one byte changed in place", {1, 2, 3, 4, 5, 6, 7, 9}, std::nullopt, true},
      {"two bytes swapped", {1, 2, 3, 4, 5, 6, 8, 7}, std::nullopt, true},
      {"longer", {1, 2, 3, 4, 5, 6, 7, 8, 0}, std::nullopt, true},
      {"a write log appeared", {1, 2, 3, 4, 5, 6, 7, 8}, Bytes{}, true},
  };
  for (const Case& c : cases) {
    server_tables::testing::WriteBytes(table, c.table);
    // The -wal file is removed before each case, so only that case's log exists when the table is
    // stamped.
    fs::remove(folder / "Monster.DB-wal");
    if (c.write_log) server_tables::testing::WriteBytes(folder / "Monster.DB-wal", *c.write_log);
    EXPECT_EQ(ChangedSince(read, StampTable(table)), c.changed) << c.name;
  }
  fs::remove(folder / "Monster.DB-wal");
  fs::remove(table);
  // A deleted table stamps with no table part, and that counts as changed against the stamp taken
  // while it existed.
  EXPECT_FALSE(StampTable(table).table);
  EXPECT_TRUE(ChangedSince(read, StampTable(table))) << "a table that is gone";
}

TEST(TableStamp, ATableReadWithItsStampSeesWritesThatFollow) {
  TempFolder folder("browser-stamp");
  const fs::path file = folder / "Monster.db";
  server_tables::testing::MakeSqliteTable(file, {{1, "鸡", 20}, {2, "鹿", 21}});
  const StampedTable first = OpenStampedTable(file);
  ASSERT_EQ(first.table.records.size(), 2u);
  EXPECT_FALSE(ChangedSince(first.stamp, StampTable(file)));

  // Another program changes a code in place: the file keeps its size.
  const std::uintmax_t size = fs::file_size(file);
  sqlite3* db = nullptr;
  // sqlite3_open takes a UTF-8 path. u8string yields char8_t, which is why the cast is needed.
  ASSERT_EQ(sqlite3_open(reinterpret_cast<const char*>(file.u8string().c_str()), &db), SQLITE_OK);
  // An in-place UPDATE of one integer keeps the file's size, so only a check of the content can
  // see it.
  server_tables::testing::Exec(db, "UPDATE Monster SET Appr = 22 WHERE rowid = 2");
  sqlite3_close(db);
  EXPECT_EQ(fs::file_size(file), size);
  EXPECT_TRUE(ChangedSince(first.stamp, StampTable(file)));

  // Read again, the window may write; its own write changes the stamp too.
  const StampedTable second = OpenStampedTable(file);
  EXPECT_EQ(second.table.records[1].code, 22);
  EXPECT_FALSE(ChangedSince(second.stamp, StampTable(file)));
  // The window's own write (position 1, code 30, expected name 鸡) also changes the stamp taken
  // before it.
  server_tables::SetFieldValue(file, {1, 30, std::string("鸡")});
  EXPECT_TRUE(ChangedSince(second.stamp, StampTable(file)));
}

}  // namespace
}  // namespace pelorin::browser
