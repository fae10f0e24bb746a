/*
 * Maps each item archive to its file stem and back, ignoring ASCII letter case, and picks one
 * archive's picture files from a folder's file list. ItemArchiveFiles keeps a file only when its
 * extension has a rank and its stem maps to the requested archive. It then sorts the kept files by
 * rank, so .wzl comes before .wil, which comes before .wis.
 */
#include "archive/item_archives.h"

#include <algorithm>
#include <string>
#include <utility>

#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

// The rank of a picture file's extension among the pairs of one archive; none for another file.
std::optional<int> PictureFileRank(const std::filesystem::path& file) {
  const std::string extension = LowerExtension(file);
  if (extension == "wzl") return 0;
  if (extension == "wil") return 1;
  if (extension == "wis") return 2;
  return std::nullopt;
}

}  // namespace

std::string_view ItemArchiveStem(ItemArchive archive) {
  switch (archive) {
    case ItemArchive::Bag:
      return "Items";
    case ItemArchive::Ground:
      return "DnItems";
    case ItemArchive::Worn:
      return "StateItem";
  }
  // Reached only when `archive` holds a value outside the three enumerators; such a value falls
  // back to the bag stem.
  return "Items";
}

std::optional<ItemArchive> ItemArchiveOfStem(std::string_view stem) {
  for (const ItemArchive archive : kItemArchives) {
    if (EqualsIgnoringCase(std::string(stem), std::string(ItemArchiveStem(archive)))) {
      return archive;
    }
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> ItemArchiveFiles(const std::vector<std::filesystem::path>& files,
                                                    ItemArchive archive) {
  std::vector<std::pair<int, std::filesystem::path>> ranked;
  for (const std::filesystem::path& file : files) {
    const std::optional<int> rank = PictureFileRank(file);
    if (rank && ItemArchiveOfStem(PathText(file.stem())) == archive)
      ranked.emplace_back(*rank, file);
  }
  // Pairs sort by rank first and then by path, so two files of the same rank, such as "Items.wzl"
  // and "ITEMS.WZL", come out in path order.
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::filesystem::path> found;
  for (auto& [rank, file] : ranked) found.push_back(std::move(file));
  return found;
}

}  // namespace pelorin::archive
