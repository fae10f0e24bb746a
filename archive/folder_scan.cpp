// The archives of a client's Data folder: the numbered MonN archives and the item archives.
#include <algorithm>
#include <map>
#include <system_error>

#include "archive/archive.h"
#include "archive/folder_listing.h"
#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

// N of a file named MonN.wzl, MonN.wil or MonN.wis (any letter case); 0 for other files.
int MonsterArchiveNumber(const std::filesystem::path& path, int& preference) {
  const std::string ext = LowerExtension(path);
  if (ext == "wzl") {
    preference = 0;
  } else if (ext == "wil") {
    preference = 1;
  } else if (ext == "wis") {
    preference = 2;
  } else {
    return 0;
  }
  const std::string stem = PathText(path.stem());
  if (stem.size() < 4 || stem.size() > 9 || !EqualsIgnoringCase(stem.substr(0, 3), "mon")) {
    return 0;
  }
  int number = 0;
  for (std::size_t i = 3; i < stem.size(); ++i) {
    if (stem[i] < '0' || stem[i] > '9') return 0;
    number = number * 10 + (stem[i] - '0');
  }
  return number;
}

// The files of a folder; throws ArchiveError when it cannot be listed.
std::vector<ListedFile> FilesOf(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<ListedFile> files = ListFolder(folder, error);
  if (error) {
    Failure failure;
    failure.kind = FailureKind::CannotListFolder;
    failure.file = PathText(folder);
    failure.system_words = error.message();
    failure.cause = error;
    throw ArchiveError(std::move(failure));
  }
  return files;
}

// Opens the entry's preferred pair far enough to know its format and picture count.
void ReadInfo(FolderEntry& entry) {
  try {
    entry.info = OpenArchive(entry.picture_files.front())->Info();
  } catch (const ArchiveError& e) {
    entry.error = e.what();
    entry.failure = e.failure();
  }
}

}  // namespace

std::vector<FolderEntry> ScanFolder(const std::filesystem::path& folder) {
  const std::vector<ListedFile> files = FilesOf(folder);
  // Preferred first: the WZL pair (the newer packing), then the WIL pair, then .wis.
  std::map<int, std::vector<std::pair<int, std::filesystem::path>>> found;
  for (const ListedFile& file : files) {
    int preference = 0;
    const int number = MonsterArchiveNumber(file.path, preference);
    if (number > 0 && file.regular) found[number].emplace_back(preference, file.path);
  }
  std::vector<FolderEntry> entries;
  for (auto& [number, files] : found) {
    std::sort(files.begin(), files.end());
    FolderEntry entry;
    entry.number = number;
    for (const auto& file : files) entry.picture_files.push_back(file.second);
    ReadInfo(entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<FolderEntry> ScanItemArchives(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> regular;
  for (const ListedFile& file : FilesOf(folder)) {
    if (file.regular) regular.push_back(file.path);
  }
  std::vector<FolderEntry> entries;
  for (const ItemArchive archive : kItemArchives) {
    FolderEntry entry;
    entry.item = archive;
    entry.picture_files = ItemArchiveFiles(regular, archive);
    if (entry.picture_files.empty()) continue;
    ReadInfo(entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace pelorin::archive
