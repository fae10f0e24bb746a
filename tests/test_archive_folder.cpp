// The folder scan, and folders with Chinese names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "archive/archive.h"
#include "support/archive_expectations.h"
#include "support/archive_writer.h"

namespace pelorin::archive {
namespace {

namespace aw = archive_writer;
using ::testing::HasSubstr;
using testing::TempFolder;

// Each archive gets count pictures that differ in their arguments, so the slot counts checked by
// the scan tell the archives apart.
std::vector<aw::Slot> Pictures(int count) {
  std::vector<aw::Slot> slots;
  for (int i = 0; i < count; ++i) slots.push_back(aw::NumberedPicture(4 + i, 3, i, -i));
  return slots;
}

// The file holds only this text, no archive structure, and the stream closes at the end of the
// statement.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ScanFolder, ListsMonsterArchivesInNumericOrderWithFormatAndCount) {
  TempFolder folder;
  aw::BuildWzl(Pictures(3)).WriteTo(folder.path(), "Mon10");
  aw::BuildWil(Pictures(2)).WriteTo(folder.path(), "Mon2");
  // Writes the names in upper case; the scan must still match them, and it keeps the file's own
  // spelling.
  aw::BuildWil(Pictures(4)).WriteTo(folder.path(), "MON1", true, /*upper_case=*/true);
  aw::BuildWil(Pictures(5)).WriteTo(folder.path(), "Mon3");    // both pairs: WZL preferred
  aw::BuildWzl(Pictures(6)).WriteTo(folder.path(), "Mon3");
  // Named like an archive, so it is still listed, but with an error instead of info.
  WriteText(folder.path() / "Mon4.wil", "not an archive at all, but named like one");
  aw::BuildWil(Pictures(1)).WriteTo(folder.path(), "Hum1");    // not a monster archive
  aw::BuildWil(Pictures(1)).WriteTo(folder.path(), "Mon5a");   // not numbered
  WriteText(folder.path() / "Mon6.wix", "an index alone is no archive");
  // A directory named like an archive is not listed.
  std::filesystem::create_directory(folder.path() / "Mon7.wil");  // a folder, not a file

  const std::vector<FolderEntry> entries = ScanFolder(folder.path());
  std::vector<int> numbers;
  for (const auto& entry : entries) numbers.push_back(entry.number);
  // Hum1, the unnumbered Mon5a, the lone index Mon6 and the directory Mon7 are left out. Mon10
  // comes after Mon4 by number, although "Mon10" sorts before "Mon2" as text.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 10}));

  ASSERT_TRUE(entries[0].info);
  EXPECT_EQ(entries[0].info->format, Format::Wil);
  EXPECT_EQ(entries[0].info->slot_count, 4);
  EXPECT_EQ(entries[0].picture_files.front().filename(), "MON1.WIL");

  // Mon3 has both formats: both files are listed with WZL first, and the info comes from the WZL,
  // which has 6 slots, not 5.
  ASSERT_EQ(entries[2].picture_files.size(), 2u);
  EXPECT_EQ(entries[2].picture_files[0].filename(), "Mon3.wzl");
  EXPECT_EQ(entries[2].picture_files[1].filename(), "Mon3.wil");
  ASSERT_TRUE(entries[2].info);
  EXPECT_EQ(entries[2].info->format, Format::Wzl);
  EXPECT_EQ(entries[2].info->slot_count, 6);

  EXPECT_FALSE(entries[3].info);
  EXPECT_THAT(entries[3].error, HasSubstr("Mon4.wil: not a WIL picture file"));

  ASSERT_TRUE(entries[4].info);
  EXPECT_EQ(entries[4].info->slot_count, 3);
}

TEST(ScanFolder, AMissingFolderIsAnError) {
  TempFolder folder;
  EXPECT_THAT([&] { ScanFolder(folder.path() / "nowhere"); },
              ::testing::ThrowsMessage<ArchiveError>(HasSubstr("nowhere")));
}

// A client installed under 游戏\客户端\Data: the path must reach the file system intact
// (wide-character file APIs on Windows).
TEST(ChineseFolder, ArchivesInAChineseFolderOpenScanAndDecode) {
  TempFolder root;
  const std::filesystem::path data =
      root.path() / std::filesystem::path(u8"游戏") / std::filesystem::path(u8"客户端") / "Data";
  std::filesystem::create_directories(data);
  aw::BuildWil(Pictures(3)).WriteTo(data, "Mon1");
  aw::BuildWzl(Pictures(2)).WriteTo(data, "Mon2");
  // A u8 literal is an array of char8_t in C++20, so it is cast to char to build the std::string
  // base name.
  aw::BuildWis(Pictures(2)).WriteTo(data, std::string(reinterpret_cast<const char*>(u8"怪物")));

  const auto wil = OpenArchive(data / "Mon1.wix");
  EXPECT_EQ(wil->Decode(2).state, SlotState::Picture);
  // Opened through its .wix, the archive must find the .wil beside it in the same Chinese path.
  EXPECT_EQ(wil->Info().picture_file, data / "Mon1.wil");
  const auto wzl = OpenArchive(data / "Mon2.wzl");
  EXPECT_EQ(wzl->Decode(1).picture.width, 5);
  const auto wis = OpenArchive(data / std::filesystem::path(u8"怪物.wis"));
  EXPECT_EQ(wis->SlotCount(), 2);

  const auto entries = ScanFolder(data);
  // Only Mon1 and Mon2 are listed; the WIS archive's Chinese name carries no monster number.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].info && entries[1].info);

  try {
    // Mon3.wil was never written, so this open must fail.
    OpenArchive(data / "Mon3.wil");
    ADD_FAILURE() << "opened a missing file";
  } catch (const ArchiveError& e) {
    // The message is UTF-8 and keeps the Chinese folder names.
    EXPECT_THAT(e.what(), HasSubstr(reinterpret_cast<const char*>(u8"游戏")));
  }
}

}  // namespace
}  // namespace pelorin::archive
