// The item list beside the pictures: each item of the server's item table with what its Looks
// shows in the client's three item archives (one index in all three), the filter, the order by
// a column, the way from a picture back to the items that use it, and the change of one item's
// Looks that the confirmation shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/item_archives.h"
#include "browser/tables/monster_roster.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

// The client's item archives, which share one index.
using archive::ItemArchive;
using archive::ItemArchiveOfStem;
using archive::ItemArchiveStem;
using archive::kItemArchives;

// Answers "what is at index I of that item archive" for the open Data folder.
using ItemSlotLookup = std::function<SlotFact(ItemArchive archive, std::int64_t index)>;

// What an item's Looks shows in each archive, in kItemArchives' order.
using ItemPictures = std::array<SlotFact, 3>;
ItemPictures PicturesAt(std::int64_t looks, const ItemSlotLookup& lookup);

struct ItemRow {
  std::int64_t position = 0;
  std::string name;                             // UTF-8
  std::optional<std::int64_t> std_mode;         // the kind of item
  std::optional<std::int64_t> looks;            // none: NULL or unreadable
  std::optional<std::string> unreadable_looks;  // a Looks that is no whole number, as text
  ItemPictures pictures{SlotFact::NoArchive, SlotFact::NoArchive, SlotFact::NoArchive};
  // Only a missing bag picture leaves the item invisible (a potion has no worn picture).
  bool BagPictureMissing() const { return !looks || pictures[0] != SlotFact::Picture; }
  friend bool operator==(const ItemRow&, const ItemRow&) = default;
};

// One row per record, in the table's order.
std::vector<ItemRow> BuildItemRoster(const std::vector<server_tables::TableRecord>& records,
                                     const ItemSlotLookup& lookup);

// The filter box reads as for monsters: part of a name, or "#123" for a Looks. With
// `missing_only`, only the items without a bag picture pass.
bool ItemMatches(const ItemRow& row, const MonsterFilter& filter, bool missing_only);
std::vector<std::size_t> FilterItems(const std::vector<ItemRow>& rows, const MonsterFilter& filter,
                                     bool missing_only);

// The list's columns a user sorts by.
enum class ItemColumn { Position, Name, StdMode, Looks };
// `shown` (indices into `rows`) ordered by a column, ascending or descending; ties and equal
// values keep the table's order, and an empty value (NULL) comes last either way.
void SortItems(std::vector<std::size_t>& shown, const std::vector<ItemRow>& rows, ItemColumn column,
               bool descending);

// The order after a click on a column's header: that column ascending, or the other way round
// when the list is sorted by it already.
struct ItemOrder {
  ItemColumn column = ItemColumn::Position;
  bool descending = false;
  friend bool operator==(const ItemOrder&, const ItemOrder&) = default;
};
ItemOrder OrderAfterHeaderClick(ItemOrder current, ItemColumn clicked);

// The indices into `rows` of the items whose Looks is `index`, in order.
std::vector<std::size_t> ItemsOfPicture(const std::vector<ItemRow>& rows, std::int64_t index);

// "设为此物品的外观": the change the confirmation shows, with the three pictures of the old and
// the new Looks.
struct LooksChangeProposal {
  std::int64_t position = 0;
  std::string name;                       // UTF-8
  std::optional<std::int64_t> old_looks;  // none: NULL
  std::int64_t new_looks = 0;
  ItemPictures old_pictures{SlotFact::NoArchive, SlotFact::NoArchive, SlotFact::NoArchive};
  ItemPictures new_pictures{SlotFact::NoArchive, SlotFact::NoArchive, SlotFact::NoArchive};
  friend bool operator==(const LooksChangeProposal&, const LooksChangeProposal&) = default;
};

enum class NoLooksProposal {
  NoItem,           // no item is selected
  NoPicture,        // no picture is selected
  LooksUnreadable,  // the item's Looks is no whole number: the table is mended elsewhere
  DoesNotFit,       // the index is larger than the table's Looks field can hold
  SameLooks,        // the item has that Looks already
};

// The change for `item` to use the picture at `index`; `highest` is what the Looks field holds.
std::variant<LooksChangeProposal, NoLooksProposal> ProposeLooks(const ItemRow* item,
                                                                std::optional<std::int64_t> index,
                                                                std::int64_t highest,
                                                                const ItemSlotLookup& lookup);

}  // namespace pelorin::browser
