// What the picture browser says when an archive, a folder or a table file fails: Chinese
// sentences made from the failure's kind and facts (the command line keeps its English ones),
// each path named at most once; and the count of pictures, empty and damaged slots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/code_table.h"
#include "browser/pictures/archive_census.h"
#include "browser/pictures/archive_list.h"
#include "browser/state/path_text.h"
#include "browser/texts/failure_texts.h"
#include "browser/texts/texts.h"
#include "support/archive_writer.h"

namespace pelorin::browser {
namespace {

using archive::Failure;
using archive::FailureKind;
using archive::FileRole;
using ::testing::HasSubstr;
using ::testing::Not;

// How often `part` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search restarts one character after each hit, not after the whole part, so overlapping
  // occurrences each count.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Gives each test a scratch folder named after the test, so no two tests share files. The folder
// is emptied before the test and removed after it.
class FailureTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pelorin-failure-texts-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing first means files left by a run that never reached TearDown cannot change this
    // run's results.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// One row: the failure, the sentence archive::EnglishText must give for it, and the sentence
// texts::FailureText must give.
struct TextCase {
  const char* name;
  Failure failure;
  std::string english;
  std::string chinese;
};

// Builds a Failure field by field. The role and both file names default to none or empty, which
// fits failures about a slot rather than a file.
Failure Make(FailureKind kind, std::vector<std::int64_t> numbers, FileRole role = FileRole::None,
             std::string file = {}, std::string other_file = {}) {
  Failure failure;
  failure.kind = kind;
  failure.numbers = std::move(numbers);
  failure.role = role;
  failure.file = std::move(file);
  failure.other_file = std::move(other_file);
  return failure;
}

TEST(FailureTexts, OneFailureGivesTheCommandLinesEnglishAndTheWindowsChinese) {
  const std::string file = "/游戏/Data/Mon5.wil";
  Failure cannot_open = Make(FailureKind::CannotOpen, {}, FileRole::None, file);
  // The English sentence quotes system_words as given, while the Chinese one instead says "没有访问权限"
  // for this cause.
  cannot_open.system_words = "Permission denied";
  cannot_open.cause = std::make_error_code(std::errc::permission_denied);
  Failure unsupported = Make(FailureKind::UnsupportedFormat, {}, FileRole::None, "/x/Mon1.wtl");
  unsupported.extension = "wtl";
  // The numbers are read by position, e.g. TooShortForHeader's {20, 60} is the file's size and
  // then the header's. The Chinese names a file by its last component, Mon5.wil, where the English
  // gives the full path, and rows with no file give no name at all.
  const std::vector<TextCase> cases{
      {"a file too short for its header",
       Make(FailureKind::TooShortForHeader, {20, 60}, FileRole::WilPictures, file),
       file + ": not a WIL picture file (it has 20 bytes; its header alone takes 60)",
       "Mon5.wil 不是 WIL 图片文件（只有 20 字节，文件头就要 60 字节）"},
      {"an index that points nowhere",
       Make(FailureKind::NoRecordWhereIndexPoints, {8, 256}, FileRole::WilPictures, file,
            "Mon5.wix"),
       file + ": not a WIL picture file (no picture record of 8-bit pixels (colour count 256) "
              "fits where Mon5.wix points, under any header layout)",
       "Mon5.wil 不是 WIL 图片文件（Mon5.wix 所指之处没有 8 位（256 色）的图片记录）"},
      {"an index of another file",
       Make(FailureKind::IndexPointsOutside, {120}, FileRole::WixIndex, "/x/Mon5.wix", "Mon5.wil"),
       "/x/Mon5.wix: not a WIX index file (none of its 120 offsets points inside Mon5.wil)",
       "Mon5.wix 不是 WIX 索引文件（其中 120 个偏移都不在 Mon5.wil 之内）"},
      {"a WZX without its title", Make(FailureKind::NoTitle, {}, FileRole::WzxIndex, "Mon2.wzx"),
       "Mon2.wzx: not a WZX index file (its first 44 bytes hold no text ending in a zero byte, "
       "where a WZX file keeps its title)",
       "Mon2.wzx 不是 WZX 索引文件（前 44 字节中没有以零字节结尾的标题）"},
      {"a file the system refuses", cannot_open, file + ": cannot open (Permission denied)",
       "Mon5.wil 无法打开（没有访问权限）"},
      {"a kind of archive not read", unsupported, "/x/Mon1.wtl: .wtl archives are not supported",
       "Mon1.wtl 不支持 .wtl 图库"},
      {"a slot outside the file", Make(FailureKind::OffsetOutsideFile, {900, 800}),
       "offset outside the file (offset 900, file size 800)",
       "偏移超出文件（偏移 900，文件大小 800）"},
      {"a slot cut short", Make(FailureKind::TruncatedAtEnd, {400, 12}),
       "truncated data (the picture needs 400 bytes, 12 remain in the file)",
       "数据不完整（图片需要 400 字节，文件只剩 12 字节）"},
      {"a broken zlib stream", Make(FailureKind::ZlibEndsEarly, {10, 64}),
       "corrupt zlib stream (it ends after 10 of 64 bytes)",
       "压缩数据已损坏（解压 10 字节后中断，图片需要 64 字节）"},
      {"counts that differ", Make(FailureKind::IndexCountMismatch, {1086, 1000}),
       "count mismatch: the index states 1086 pictures but holds 1000",
       "数量不符：索引声明 1086 张图片，实际只有 1000 项"},
      {"a layout other than the header says",
       Make(FailureKind::GenerationMismatch, {static_cast<int>(archive::Generation::Old),
                                              static_cast<int>(archive::Generation::New)}),
       "generation: the header says old but the records fit the new layout",
       "版本不符：文件头标明旧版，图片记录却符合新版的布局"},
  };
  // Both checks sit in one loop, so the trace is what tells which row a failing expectation came
  // from.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(archive::EnglishText(c.failure), c.english);
    EXPECT_EQ(texts::FailureText(c.failure), c.chinese);
  }
}

TEST(FailureTexts, AFileTheMessageAlreadyNamesIsNotNamedAgain) {
  Failure failure = Make(FailureKind::CannotOpen, {}, FileRole::None, "/d/Mon5.wil");
  failure.cause = std::make_error_code(std::errc::no_such_file_or_directory);
  // Given the path the caller already names, FailureText drops the file and keeps only the reason;
  // OpenFailedText then puts that path in front.
  EXPECT_EQ(texts::FailureText(failure, "/d/Mon5.wil"), "文件或文件夹不存在");
  EXPECT_EQ(texts::OpenFailedText(std::filesystem::path("/d/Mon5.wil"), failure),
            "无法打开 /d/Mon5.wil：文件或文件夹不存在");
  // Another file of the pair is named, by its name alone.
  EXPECT_EQ(texts::OpenFailedText(std::filesystem::path("/d/Mon5.wix"), failure),
            "无法打开 /d/Mon5.wix：Mon5.wil 无法打开（文件或文件夹不存在）");
}

// Each name fails in its own way: Mon7.wzx is cut to 20 bytes, Mon8's picture file is deleted so
// only its index remains, Mon9.wil was never written, and .fil is not an archive kind that was
// built here.
TEST_F(FailureTextsTest, RealFailuresNameTheirPathAtMostOnce) {
  archive_writer::BuildWzl({archive_writer::NumberedPicture(4, 4)}).WriteTo(folder_, "Mon7");
  std::filesystem::resize_file(folder_ / "Mon7.wzx", 20);
  archive_writer::BuildWil({archive_writer::NumberedPicture(4, 4)}).WriteTo(folder_, "Mon8");
  std::filesystem::remove(folder_ / "Mon8.wil");
  // A count of exactly one means OpenFailedText's "无法打开" prefix names the path and the failure's
  // own sentence does not name it again.
  const std::string folder_text = PathToUtf8(folder_);
  for (const char* name : {"Mon7.wzl", "Mon8.wix", "Mon9.wil", "Mon1.fil"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = folder_ / name;
    try {
      archive::OpenArchive(file);
      ADD_FAILURE() << "opened";
    } catch (const archive::ArchiveError& error) {
      // The command line's English is the same sentence as before, made from the same facts.
      EXPECT_EQ(std::string(error.what()), archive::EnglishText(error.failure()));
      const std::string chinese = texts::OpenFailedText(file, error.failure());
      EXPECT_EQ(Occurrences(chinese, folder_text), 1u) << chinese;
      // Neither the English "not a" nor "cannot" wording of EnglishText may leak into the Chinese
      // sentence.
      EXPECT_THAT(chinese, Not(HasSubstr("not a"))) << chinese;
      EXPECT_THAT(chinese, Not(HasSubstr("cannot"))) << chinese;
    }
  }
  try {
    // A folder that does not exist is expected to throw the same ArchiveError type, with the
    // listing failure worded in Chinese after the path.
    archive::ScanFolder(folder_ / "nowhere");
    ADD_FAILURE() << "listed";
  } catch (const archive::ArchiveError& error) {
    EXPECT_EQ(texts::OpenFailedText(folder_ / "nowhere", error.failure()),
              "无法打开 " + PathToUtf8(folder_ / "nowhere") +
                  "：无法列出文件夹内容（文件或文件夹不存在）");
  }
}

TEST(FailureTexts, TableMistakesSayWhatWasExpectedInChinese) {
  struct MistakeCase {
    const char* text;
    std::string chinese;
  };
  // Each text breaks one rule of the table's syntax. In the sixth, ten block starts 0 to 9 are
  // followed by a trailing 5, which must exceed every start on the line.
  const std::vector<MistakeCase> cases{
      {"1: 0 10 x", "应为代码块的第一张图片序号、“-” 或行尾，而不是“x”"},
      {"1 0", "图库号之后应为 “:”，而不是“0”"},
      {"101: 0", "应为 1 到 100 的图库号或 “*”"},
      {"1: 0\n1: 5", "图库 1 已在第 1 行列出"},
      {"1: 0,5", "数值之后应为空格，而不是“,”"},
      {"1: 0 1 2 3 4 5 6 7 8 9 5",
       "最后一个代码块之后的第一张图片序号应大于本行的每个第一张图片序号（5）"},
      {"x: 0", "应为 1 到 100 的图库号或 “*”，而不是“x”"},
  };
  for (const MistakeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Only TableError is caught: a parse that returns fails the row, and any other exception
    // escapes and fails the test.
    try {
      archive::CodeTable::Parse(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const archive::TableError& error) {
      EXPECT_EQ(texts::TableMistakeText(error.mistake()), c.chinese);
    }
  }
}

TEST_F(FailureTextsTest, PicturesEmptySlotsAndDamageAreCountedApart) {
  using archive_writer::NumberedPicture;
  // The slots are laid out as indices 0 to 5 pictures, 6 empty, 7 a 0 × 0 record, 8 a 1 × 1
  // placeholder and 9 a picture to be damaged.
  std::vector<archive_writer::Slot> slots;
  for (int i = 0; i < 6; ++i) slots.emplace_back(NumberedPicture(6, 5));
  slots.emplace_back(std::nullopt);                   // an empty slot
  slots.emplace_back(archive_writer::TestPicture{});  // a blank record (0 x 0)
  slots.emplace_back(NumberedPicture(1, 1));          // a placeholder
  slots.emplace_back(NumberedPicture(30, 20));        // cut short below
  archive_writer::BuiltArchive built = archive_writer::BuildWzl(slots);
  // Cuts the picture file 10 bytes into slot 9's data, so only that slot is damaged and the
  // earlier slots stay whole.
  built.TruncatePictureFile(built.data_offsets[9] + 10);
  const std::filesystem::path file = built.WriteTo(folder_, "Mon4");

  const auto opened = archive::OpenArchive(file);
  const std::optional<SlotCensus> census = CountSlots(*opened);
  ASSERT_TRUE(census);
  // {6, 3, 1} counts the empty slot, the 0 × 0 record and the 1 × 1 placeholder together as three
  // empty slots; the loop below confirms Decode reports all three as Empty.
  EXPECT_EQ(*census, (SlotCensus{6, 3, 1}));
  for (std::int64_t blank : {6, 7, 8}) {
    EXPECT_EQ(opened->Decode(blank).state, archive::SlotState::Empty) << blank;
  }

  // The census is set by hand after the entry is made, so the line and details reflect exactly the
  // counts given here.
  ArchiveListEntry entry = MakeSingleArchiveEntry(file, opened->Info());
  entry.census = census;
  EXPECT_EQ(texts::ArchiveLine(entry), "Mon4  WZL 8 位 · 6 张图片 / 10 个位置 · 部分损坏");
  EXPECT_THAT(texts::ArchiveDetails(entry), HasSubstr("6 张图片，3 个空位置，1 个位置已损坏"));
  // With no damaged slot, the line drops its "部分损坏" note.
  entry.census = SlotCensus{6, 4, 0};
  EXPECT_EQ(texts::ArchiveLine(entry), "Mon4  WZL 8 位 · 6 张图片 / 10 个位置");
  // Another archive of the same name beside it is said to be there and not opened.
  entry.picture_files = {file, folder_ / "Mon4.wil", folder_ / "Mon4.wis"};
  EXPECT_EQ(texts::ArchiveLine(entry),
            "Mon4  WZL 8 位 · 6 张图片 / 10 个位置 · 另有 Mon4.wil、Mon4.wis 未打开");
  EXPECT_THAT(texts::ArchiveDetails(entry), HasSubstr("（另有 Mon4.wil、Mon4.wis 未打开）"));
}

}  // namespace
}  // namespace pelorin::browser
