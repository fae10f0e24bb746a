// Folders and archives deeper than Windows' MAX_PATH (260 characters): the extended-length
// form the Windows build opens them by, and a real folder of more than 300 characters scanned
// and read (under Wine for the Windows build).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "archive/long_path.h"
#include "support/archive_expectations.h"
#include "support/archive_writer.h"

namespace pelorin::archive {
namespace {

namespace aw = archive_writer;
using ::testing::HasSubstr;
using testing::TempFolder;

TEST(ExtendedLengthPath, AbsolutePathsTakeTheLiteralForm) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"C:\\Game\\Data", L"\\\\?\\C:\\Game\\Data"},
      {L"z:/tmp/long/Data/", L"\\\\?\\z:\\tmp\\long\\Data"},
      {L"C:\\", L"\\\\?\\C:\\"},
      // The literal form knows no "." or "..": they are resolved here.
      {L"D:\\a\\.\\b\\..\\c\\\\d", L"\\\\?\\D:\\a\\c\\d"},
      {L"D:\\..\\..\\a", L"\\\\?\\D:\\a"},
      {L"\\\\server\\share\\Game\\Data", L"\\\\?\\UNC\\server\\share\\Game\\Data"},
      {L"\\\\server\\share", L"\\\\?\\UNC\\server\\share\\"},
      // Already literal, a device, relative or incomplete: left as they are.
      {L"\\\\?\\C:\\Game\\..\\Data", L"\\\\?\\C:\\Game\\..\\Data"},
      {L"\\\\.\\COM1", L"\\\\.\\COM1"},
      {L"Data\\Mon1.wil", L"Data\\Mon1.wil"},
      {L"C:Data", L"C:Data"},
      {L"\\Game\\Data", L"\\Game\\Data"},
      {L"\\\\server", L"\\\\server"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtendedLengthPath(c.path), std::wstring(c.expected));
  }
  // Chinese names pass unchanged.
  EXPECT_EQ(ExtendedLengthPath(L"C:\\\u6e38\u620f\\Data"), L"\\\\?\\C:\\\u6e38\u620f\\Data");
}

// A folder whose full path is at least `length` characters, made of 40-character parts.
std::filesystem::path DeepFolder(const std::filesystem::path& base, std::size_t length) {
  std::filesystem::path folder = base;
  for (int part = 0; folder.native().size() < length; ++part) {
    folder /= std::string(38, 'a' + part % 26) + "_" + std::to_string(part % 10);
  }
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(LongPaths, AFolderOfMoreThan300CharactersIsScannedAndItsPicturesRead) {
  TempFolder base;
  const std::filesystem::path folder = DeepFolder(base.path(), 300);
  ASSERT_GE(folder.native().size(), 300u);
  // An empty slot shows whether the index was found: without it the file's records are
  // walked, and an empty slot has none.
  std::vector<aw::Slot> slots;
  for (int i = 0; i < 3; ++i) slots.push_back(aw::NumberedPicture(5 + i, 4, 0, 0));
  slots.insert(slots.begin() + 1, std::nullopt);
  aw::BuildWil(slots).WriteTo(folder, "Mon1");
  aw::BuildWzl(slots).WriteTo(folder, "Mon2");

  const std::vector<FolderEntry> entries = ScanFolder(folder);
  ASSERT_EQ(entries.size(), 2u);
  for (const FolderEntry& entry : entries) {
    SCOPED_TRACE(entry.number);
    ASSERT_TRUE(entry.info) << entry.error;
    EXPECT_EQ(entry.info->index_file.parent_path(), folder) << "the index was not found";
    EXPECT_EQ(entry.info->slot_count, 4);
    EXPECT_EQ(entry.picture_files.front().parent_path(), folder);
    const std::unique_ptr<Archive> archive = OpenArchive(entry.picture_files.front());
    EXPECT_EQ(archive->Decode(1).state, SlotState::Empty);
    const DecodeResult decoded = archive->Decode(3);
    ASSERT_EQ(decoded.state, SlotState::Picture) << decoded.damage;
    EXPECT_EQ(decoded.picture.width, 7);
  }
}

TEST(LongPaths, AMissingLongFolderSaysItCannotBeListed) {
  TempFolder base;
  const std::filesystem::path missing = DeepFolder(base.path(), 280) / "gone";
  try {
    ScanFolder(missing);
    FAIL() << "a missing folder was scanned";
  } catch (const ArchiveError& error) {
    EXPECT_THAT(error.what(), HasSubstr("cannot list the folder"));
  }
}

}  // namespace
}  // namespace pelorin::archive
