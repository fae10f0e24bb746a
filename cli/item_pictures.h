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

namespace pelorin::cli {

// The item archives, in the order their columns are printed: the picture in the bag (Items),
// on the ground (DnItems) and worn (StateItem).
inline constexpr std::array<std::string_view, 3> kItemArchiveStems{"Items", "DnItems", "StateItem"};

// The picture file of the archive named `stem` among a folder's files, its name's letter case
// ignored: a .wzl file first, then .wil, then .wis (as for the monster archives); none when there
// is none.
std::optional<std::filesystem::path> ItemArchiveFile(
    const std::vector<std::filesystem::path>& files, std::string_view stem);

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
