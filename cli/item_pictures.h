// Whether the client has an item's pictures: the three item archives of its Data folder (bag,
// ground, worn), each asked for the picture at the item's Looks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "archive/item_archives.h"

namespace pelorin::cli {

// Whether `archive` holds a picture at `index`: a slot it has that is neither empty nor damaged.
// An index beyond its slots has none.
bool HasPictureAt(const archive::Archive& archive, std::int64_t index);

// The three item archives of a Data folder, opened once; for each item one column an archive.
class ItemPictures {
 public:
  // Throws std::runtime_error (one English line) when the folder cannot be listed.
  explicit ItemPictures(const std::filesystem::path& folder);

  // "<TAB>COLUMN" for each archive: "present", "missing", or "(no Items archive)" /
  // "(Items.wil unreadable)" when the folder lacks it or it cannot be opened; empty columns
  // for a NULL Looks.
  std::string Columns(const std::optional<std::int64_t>& looks) const;

 private:
  struct Found {
    std::string stem;
    std::optional<std::filesystem::path> file;
    std::unique_ptr<archive::Archive> archive;
  };
  std::vector<Found> archives_;
};

}  // namespace pelorin::cli
