/*
 * Turns the server's item records into list rows, each carrying what the three item archives hold
 * at that row's Looks. Rows are built once in table order and never reordered: filtering and
 * sorting return vectors of indices into them. Archive contents come only through the
 * ItemSlotLookup callback. ProposeLooks checks a selected item and a picture index in a fixed
 * order before it builds the change the confirmation shows.
 */
#include "browser/tables/item_roster.h"

#include <algorithm>

#include "archive/path_text.h"
#include "browser/tables/row_order.h"

namespace pelorin::browser {
namespace {

// A number column's value for sorting; none sorts last.
std::optional<std::int64_t> NumberOf(const ItemRow& row, ItemColumn column) {
  // Name has no number here and yields none; for that column SortItems passes true to
  // SortShownRows, which sorts it as text instead.
  switch (column) {
    case ItemColumn::Position:
      return row.position;
    case ItemColumn::StdMode:
      return row.std_mode;
    case ItemColumn::Looks:
      return row.looks;
    case ItemColumn::Name:
      break;
  }
  return std::nullopt;
}

}  // namespace

ItemPictures PicturesAt(std::int64_t looks, const ItemSlotLookup& lookup) {
  ItemPictures pictures{};
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    // A negative Looks is marked BeyondSlots in all three archives without calling the lookup, so
    // the lookup only ever sees indices of zero or more; e.g. -1 gives {BeyondSlots, BeyondSlots,
    // BeyondSlots}.
    pictures[i] = looks < 0 ? SlotFact::BeyondSlots : lookup(kItemArchives[i], looks);
  }
  return pictures;
}

std::vector<ItemRow> BuildItemRoster(const std::vector<server_tables::TableRecord>& records,
                                     const ItemSlotLookup& lookup) {
  std::vector<ItemRow> rows;
  rows.reserve(records.size());
  for (const server_tables::TableRecord& record : records) {
    // One row per record in record order, so a row's index equals its record's index.
    ItemRow& row = rows.emplace_back();
    row.position = record.position;
    row.name = record.name;
    row.std_mode = record.std_mode;
    row.looks = record.code;
    row.unreadable_looks = record.unreadable_code;
    // A NULL or unreadable Looks leaves the NoArchive defaults; BagPictureMissing still counts
    // such a row as missing because it tests looks first.
    if (record.code) row.pictures = PicturesAt(*record.code, lookup);
  }
  return rows;
}

bool ItemMatches(const ItemRow& row, const MonsterFilter& filter, bool missing_only) {
  // Missing-only is tested before the filter kind, so it narrows every kind, Everything included.
  if (missing_only && !row.BagPictureMissing()) return false;
  switch (filter.kind) {
    case MonsterFilter::Kind::Everything:
      return true;
    case MonsterFilter::Kind::Name:
      return NameHasPart(row.name, filter.name_part);
    case MonsterFilter::Kind::Code:
      // ParseMonsterFilter always sets code for this kind, so a row whose Looks is none never
      // matches.
      return row.looks == filter.code;
    case MonsterFilter::Kind::NoMatch:
      return false;
  }
  return false;
}

std::vector<std::size_t> FilterItems(const std::vector<ItemRow>& rows, const MonsterFilter& filter,
                                     bool missing_only) {
  std::vector<std::size_t> passing;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Indices come out ascending, that is, in the table's order.
    if (ItemMatches(rows[i], filter, missing_only)) passing.push_back(i);
  }
  return passing;
}

ItemOrder OrderAfterHeaderClick(ItemOrder current, ItemColumn clicked) {
  // A new column always starts ascending, whatever the old direction; the same column flips. E.g.
  // {Looks, descending} then Name gives {Name, ascending}, and Name again gives {Name,
  // descending}.
  if (current.column != clicked) return ItemOrder{clicked, false};
  return ItemOrder{clicked, !current.descending};
}

void SortItems(std::vector<std::size_t>& shown, const std::vector<ItemRow>& rows, ItemColumn column,
               bool descending) {
  SortShownRows(
      shown, rows, column == ItemColumn::Name,
      [column](const ItemRow& row) { return NumberOf(row, column); }, descending);
}

std::vector<std::size_t> ItemsOfPicture(const std::vector<ItemRow>& rows, std::int64_t index) {
  std::vector<std::size_t> using_it;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row without a Looks never matches, since an empty optional is unequal to any index.
    if (rows[i].looks == index) using_it.push_back(i);
  }
  return using_it;
}

std::variant<LooksChangeProposal, NoLooksProposal> ProposeLooks(const ItemRow* item,
                                                                std::optional<std::int64_t> index,
                                                                std::int64_t highest,
                                                                const ItemSlotLookup& lookup) {
  // The checks run in this order and only the first failing one is reported; e.g. an unreadable
  // Looks with an index above highest gives LooksUnreadable, not DoesNotFit.
  if (item == nullptr) return NoLooksProposal::NoItem;
  if (!index) return NoLooksProposal::NoPicture;
  if (item->unreadable_looks) return NoLooksProposal::LooksUnreadable;
  // An index equal to highest still fits.
  if (*index > highest) return NoLooksProposal::DoesNotFit;
  if (item->looks == *index) return NoLooksProposal::SameLooks;
  LooksChangeProposal proposal;
  proposal.position = item->position;
  proposal.name = item->name;
  // Left empty for a NULL Looks; the unreadable case has already returned above.
  proposal.old_looks = item->looks;
  proposal.new_looks = *index;
  proposal.old_pictures = item->pictures;
  // The new pictures are looked up now, while the old ones are the row's copy from when the roster
  // was built.
  proposal.new_pictures = PicturesAt(*index, lookup);
  return proposal;
}

}  // namespace pelorin::browser
