// The client's item archives, which share one index (an item's Looks): the picture in the bag
// (Items), on the ground (DnItems) and worn on the character panel (StateItem).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin::archive {

enum class ItemArchive { Bag, Ground, Worn };
inline constexpr std::array<ItemArchive, 3> kItemArchives{ItemArchive::Bag, ItemArchive::Ground,
                                                          ItemArchive::Worn};

// The archive's file name without extension: "Items", "DnItems", "StateItem".
std::string_view ItemArchiveStem(ItemArchive archive);
// The item archive a picture file is, by its name without extension (letter case ignored);
// none for any other name.
std::optional<ItemArchive> ItemArchiveOfStem(std::string_view stem);

// The picture files of `archive` among a folder's files, preferred first: the .wzl pair (the
// newer packing), then .wil, then .wis, as for the monster archives. Empty when there is none.
std::vector<std::filesystem::path> ItemArchiveFiles(const std::vector<std::filesystem::path>& files,
                                                    ItemArchive archive);

}  // namespace pelorin::archive
