#include "cli/item_pictures.h"

#include <stdexcept>
#include <system_error>

#include "archive/folder_listing.h"
#include "archive/path_text.h"

namespace pelorin::cli {

std::optional<std::filesystem::path> ItemArchiveFile(
    const std::vector<std::filesystem::path>& files, std::string_view stem) {
  std::optional<std::filesystem::path> best;
  int best_rank = 3;
  for (const std::filesystem::path& file : files) {
    if (!archive::EqualsIgnoringCase(archive::PathText(file.stem()), std::string(stem))) continue;
    const std::string extension = archive::LowerExtension(file);
    const int rank = extension == "wzl" ? 0 : extension == "wil" ? 1 : extension == "wis" ? 2 : 3;
    if (rank < best_rank) {
      best_rank = rank;
      best = file;
    }
  }
  return best;
}

bool HasPictureAt(const archive::Archive& archive, std::int64_t index) {
  return index >= 0 && index < archive.SlotCount() &&
         archive.Header(index).state == archive::SlotState::Picture;
}

ItemPictures::ItemPictures(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const archive::ListedFile& listed : archive::ListFolder(folder, error)) {
    if (listed.regular) files.push_back(listed.path);
  }
  if (error) throw std::runtime_error(archive::PathText(folder) + ": no such folder");
  for (std::string_view stem : kItemArchiveStems) {
    Found& found = archives_.emplace_back();
    found.stem = stem;
    found.file = ItemArchiveFile(files, stem);
    if (!found.file) continue;
    try {
      found.archive = archive::OpenArchive(*found.file);
    } catch (const archive::ArchiveError&) {
      // Said in its column, for every item.
    }
  }
}

std::string ItemPictures::Columns(const std::optional<std::int64_t>& looks) const {
  std::string columns;
  for (const Found& found : archives_) {
    columns += '\t';
    if (!looks) continue;
    if (!found.file) {
      columns += "(no " + found.stem + " archive)";
    } else if (!found.archive) {
      columns += "(" + archive::PathText(found.file->filename()) + " unreadable)";
    } else {
      columns += HasPictureAt(*found.archive, *looks) ? "present" : "missing";
    }
  }
  return columns;
}

}  // namespace pelorin::cli
