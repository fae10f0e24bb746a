// The item side of the picture browser, which both windows draw: the open item table with the
// stamp of the bytes read, its list under the client's three item archives, the filter and the
// order, the selected item, the small bag pictures, and the one change of Looks the table
// allows, checked against the table on disk before it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "archive/archive.h"
#include "archive/item_archives.h"
#include "browser/model/browser_model.h"
#include "browser/pictures/archive_list.h"
#include "browser/pictures/thumbnail.h"
#include "browser/tables/item_roster.h"
#include "browser/tables/monster_session.h"
#include "browser/tables/table_on_disk.h"
#include "browser/tables/table_outcome.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

// What came of opening, reading again, changing or undoing, as for the monster table.
using ItemOutcome = TableOutcome;

class ItemSession {
 public:
  // Opens an item table of either kind; the table open so far stays when it cannot be opened.
  ItemOutcome Open(const std::filesystem::path& file);
  // Reads the open table again, keeping the selected item.
  ItemOutcome Reload();
  bool is_open() const { return table_.is_open(); }
  std::filesystem::path file() const;

  // The item archives of the open Data folder (the list's entries with `item` set; others are
  // ignored). The archives are opened when first asked.
  void SetArchives(const std::vector<ArchiveListEntry>& archives);

  const std::vector<ItemRow>& rows() const { return rows_; }
  // The filter box ("#123" for a Looks), "只看没有图片的物品" and the order by a column; the
  // rows shown, as indices into rows(). A selected item the filter hides is no longer selected.
  void SetFilter(std::string_view utf8_text);
  void SetMissingOnly(bool missing_only);
  bool missing_only() const { return missing_only_; }
  void SortBy(ItemColumn column, bool descending);
  ItemColumn sort_column() const { return sort_column_; }
  bool sort_descending() const { return sort_descending_; }
  const std::vector<std::size_t>& shown() const { return shown_; }

  // The selected item, held by its position in the table.
  void Select(std::optional<std::int64_t> position);
  const ItemRow* selected() const;
  std::optional<std::size_t> selected_shown_row() const;

  // A row's small bag picture, decoded when first asked; null when its Looks shows none or its
  // pixels do not decode.
  std::shared_ptr<const Thumbnail> Icon(const ItemRow& row);
  // The picture at `index` of an item archive, at most `max_side` pixels on its longer side
  // (0: full size); null when the archive is missing or the index lies past its end.
  std::shared_ptr<const Thumbnail> Picture(ItemArchive archive, std::int64_t index, int max_side);
  // What each archive holds at `index`.
  ItemPictures PicturesOf(std::int64_t index);
  // The names of the items whose Looks is `index`, in the table's order.
  std::vector<std::string> ItemsUsing(std::int64_t index) const;

  // "设为此物品的外观" for the selected item and the picture at `index`.
  std::variant<LooksChangeProposal, NoLooksProposal> Propose(std::optional<std::int64_t> index);
  // True when the table on disk is no longer the one read.
  bool ChangedOnDisk() const;
  ItemOutcome ChangedOnDiskOutcome() const;
  // Reads the table again, keeping the selection, when another program changed it on disk;
  // the outcome says so. None when it is unchanged (or cannot be read now: the next write
  // explains why).
  std::optional<ItemOutcome> ReloadIfChanged();
  // Writes the change when the table on disk is still the one read, then reads it again.
  ItemOutcome Apply(const LooksChangeProposal& proposal,
                    const server_tables::WaitNotice& on_wait = {});
  bool CanUndo() const { return table_.undo().can_undo(); }
  // The change an undo would revert, and whether this window made it (the undo button's
  // tooltip and its confirmation say so).
  const UndoState& undo() const { return table_.undo(); }
  // Undoes the journal's last change (in a database holding both tables, that may be one of
  // the monster table: the status line says which).
  ItemOutcome Undo(const server_tables::WaitNotice& on_wait = {});
  ItemOutcome RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                 const server_tables::WaitNotice& on_wait = {});

 private:
  struct ArchiveHandle {
    std::filesystem::path file;
    std::shared_ptr<const archive::Archive> archive;  // null until opened, or when it failed
    bool tried = false;
  };

  const archive::Archive* ArchiveOf(ItemArchive archive);
  SlotFact Look(ItemArchive archive, std::int64_t index);
  void Rebuild();
  void Refilter();
  // Builds the rows again when the table was read again meanwhile.
  ItemOutcome AfterRead(ItemOutcome outcome);

  TableOnDisk table_{server_tables::TableSubject::Items};
  std::uint64_t built_generation_ = 0;
  std::map<ItemArchive, ArchiveHandle> archives_;
  std::map<std::int64_t, std::shared_ptr<const Thumbnail>> icons_;  // bag pictures by Looks
  std::vector<ItemRow> rows_;
  MonsterFilter filter_;
  bool missing_only_ = false;
  ItemColumn sort_column_ = ItemColumn::Position;
  bool sort_descending_ = false;
  std::vector<std::size_t> shown_;
  std::optional<std::int64_t> selected_position_;
};

// The Looks the picture selected in the grid stands for: its index, while the grid shows one of
// the item archives; none otherwise.
std::optional<std::int64_t> SelectedLooks(const BrowserModel& model);

// Shows an item's Looks in the grid: the archive shown when it is an item archive, else the bag
// archive, with the picture at `looks` selected. The problem text when it cannot.
std::optional<std::string> ShowLooks(BrowserModel& model, std::int64_t looks);

}  // namespace pelorin::browser
