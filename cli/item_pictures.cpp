/*
 * Looks up the item archives in a data folder once, then reports for each looks number whether
 * each archive has a picture there. The constructor lists the folder and opens the first file
 * ItemArchiveFiles gives for each kind. It keeps one entry per kind, in kItemArchives order, and
 * Columns turns a looks value into tab-led cells.
 */
#include "cli/item_pictures.h"

#include <stdexcept>
#include <system_error>

#include "archive/folder_listing.h"
#include "archive/path_text.h"

namespace pelorin::cli {

// Reads only the slot header, not the pixels. A negative or too-large index counts as missing.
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
  // The listing error is checked after the loop, so a failed listing gives no files and then this
  // exception.
  if (error) throw std::runtime_error(archive::PathText(folder) + ": no such folder");
  // One column an archive, in the order of archive::kItemArchives: bag, ground, worn.
  for (const archive::ItemArchive item : archive::kItemArchives) {
    Found& found = archives_.emplace_back();
    found.stem = archive::ItemArchiveStem(item);
    const std::vector<std::filesystem::path> pairs = archive::ItemArchiveFiles(files, item);
    if (pairs.empty()) continue;
    found.file = pairs.front();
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
    // Without a looks value each archive still adds its tab, so every row has the same number of
    // columns.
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
