/*
 * Builds the left-hand list's entries from folder scan results or from a single file. Rows are
 * found by MonN number or by item archive through a linear search that returns the first match.
 */
#include "browser/pictures/archive_list.h"

#include <algorithm>
#include <cctype>

namespace pelorin::browser {

std::vector<ArchiveListEntry> MakeArchiveList(const std::vector<archive::FolderEntry>& folder) {
  std::vector<ArchiveListEntry> list;
  list.reserve(folder.size());
  for (const archive::FolderEntry& entry : folder) {
    ArchiveListEntry item;
    item.number = entry.number;
    item.item = entry.item;
    // Item archives take their stem as name; the others are named from their number, so number 3
    // gives "Mon3".
    item.name = entry.item ? std::string(archive::ItemArchiveStem(*entry.item))
                           : "Mon" + std::to_string(entry.number);
    item.picture_files = entry.picture_files;
    item.info = entry.info;
    // A failure is kept only for an entry whose info is missing, matching readable().
    if (!entry.info) item.failure = entry.failure;
    list.push_back(std::move(item));
  }
  return list;
}

ArchiveListEntry MakeSingleArchiveEntry(const std::filesystem::path& file,
                                        const std::optional<archive::ArchiveInfo>& info,
                                        const archive::Failure& failure) {
  ArchiveListEntry item;
  item.number = ArchiveNumberOfFile(file).value_or(0);
  item.item = archive::ItemArchiveOfStem(file.stem().string());
  // "mon07.dat" gives number 7 and the name "Mon7"; "photo.dat" gives number 0 and keeps
  // "photo.dat" as its name.
  item.name = item.number > 0 ? "Mon" + std::to_string(item.number) : file.filename().string();
  item.picture_files = {file};
  item.info = info;
  if (!info) item.failure = failure;
  return item;
}

std::optional<int> ArchiveNumberOfFile(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  // A stem of 4 to 9 characters means "Mon" plus one to six digits: "MON42" gives 42, while "Mon"
  // and "Mon1234567" are refused, and six digits stay within int.
  if (stem.size() < 4 || stem.size() > 3 + 6) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::tolower(static_cast<unsigned char>(stem[i])) != "mon"[i]) return std::nullopt;
  }
  int number = 0;
  for (std::size_t i = 3; i < stem.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return std::nullopt;
    number = number * 10 + (stem[i] - '0');
  }
  // All-zero digits such as "Mon0" or "Mon000" are refused, so 0 is never returned as a file's
  // number.
  if (number <= 0) return std::nullopt;
  return number;
}

std::optional<std::size_t> FindArchive(const std::vector<ArchiveListEntry>& list, int number) {
  const auto found = std::find_if(
      list.begin(), list.end(), [number](const ArchiveListEntry& e) { return e.number == number; });
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

std::optional<std::size_t> FindItemArchive(const std::vector<ArchiveListEntry>& list,
                                           archive::ItemArchive archive) {
  const auto found = std::find_if(
      list.begin(), list.end(), [archive](const ArchiveListEntry& e) { return e.item == archive; });
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

}  // namespace pelorin::browser
