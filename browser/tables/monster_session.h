// The monster side of the picture browser, which both windows draw: the open monster table with
// the stamp of the bytes read, its roster under the code table in use and the open Data folder,
// the filter, the selected monster, the small pictures, and the one change the table allows,
// checked against the table on disk before it is written.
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
#include "archive/code_table.h"
#include "browser/model/browser_model.h"
#include "browser/pictures/archive_list.h"
#include "browser/pictures/thumbnail.h"
#include "browser/tables/code_change.h"
#include "browser/tables/monster_roster.h"
#include "browser/tables/table_on_disk.h"
#include "browser/tables/table_outcome.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

// The longest side of a monster's small picture in the list, in pixels.
inline constexpr int kMonsterIconSide = 40;

class MonsterSession {
 public:
  MonsterSession();

  // Opens a table of either kind, recognised by its content; the table open so far stays when
  // the new one cannot be opened.
  MonsterOutcome Open(const std::filesystem::path& file);
  // Reads the open table again, keeping the selected monster.
  MonsterOutcome Reload();
  bool is_open() const { return table_.is_open(); }
  // The open table's file; empty when none is open.
  std::filesystem::path file() const;

  // The pictures' side: the archives of the open Data folder and the code table in use.
  void SetArchives(const std::vector<ArchiveListEntry>& archives);
  void SetCodeTable(const archive::CodeTable& table, std::string name);
  const std::string& code_table_name() const { return code_table_name_; }

  const std::vector<MonsterRow>& rows() const { return rows_; }
  // The filter box and the button that keeps only monsters without a picture; the rows shown,
  // as indices into rows(). A selected monster the filter hides is no longer selected.
  void SetFilter(std::string_view utf8_text);
  void SetMissingOnly(bool missing_only);
  bool missing_only() const { return missing_only_; }
  // The order by a column (the table's order at first).
  void SortBy(MonsterColumn column, bool descending);
  const std::vector<std::size_t>& shown() const { return shown_; }

  // The selected monster, held by its position in the table, so that it stays selected when the
  // table is read again.
  void Select(std::optional<std::int64_t> position);
  const MonsterRow* selected() const;
  // The selected monster's place among shown(); none when none is selected.
  std::optional<std::size_t> selected_shown_row() const;

  // A row's small picture; null when its code shows none.
  std::shared_ptr<const Thumbnail> Icon(const MonsterRow& row) const;
  // The picture at a place of the Data folder, at most `max_side` pixels on its longer side
  // (0: full size); null when the archive is missing or the place lies past its end.
  std::shared_ptr<const Thumbnail> Picture(PicturePlace place, int max_side);

  // The names of the monsters that wear a picture, in the table's order.
  std::vector<std::string> WearersOf(PicturePlace picture) const;

  // "设为此怪物的外观" for the selected monster and `picture`.
  std::variant<CodeChangeProposal, NoProposal> Propose(std::optional<PicturePlace> picture) const;
  // True when the table on disk is no longer the one read (checked again by every write); a
  // table that cannot be read at the moment is left to the write to explain.
  bool ChangedOnDisk() const;
  // The outcome that says so and offers to read the table again.
  MonsterOutcome ChangedOnDiskOutcome() const;
  // Reads the table again, keeping the selection, when another program changed it on disk;
  // the outcome says so. None when it is unchanged (or cannot be read now: the next write
  // explains why).
  std::optional<MonsterOutcome> ReloadIfChanged();
  // Writes the change when the table on disk is still the one read, then reads it again.
  // `on_wait` is called before the write waits for another write to the same table (at most
  // server_tables::kWaitForAnotherWrite), so that the window can say so before it blocks.
  MonsterOutcome Apply(const CodeChangeProposal& proposal,
                       const server_tables::WaitNotice& on_wait = {});
  // True when the table's journal holds a change to undo (or cannot be read, which the undo
  // then explains).
  bool CanUndo() const { return table_.undo().can_undo(); }
  // The change an undo would revert, and whether this window made it (the undo button's
  // tooltip and its confirmation say so).
  const UndoState& undo() const { return table_.undo(); }
  MonsterOutcome Undo(const server_tables::WaitNotice& on_wait = {});
  // The answer yes to an undo's restore_offer: the change's old code put back over what the
  // other program wrote, while the record still holds that.
  MonsterOutcome RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                    const server_tables::WaitNotice& on_wait = {});

 private:
  struct ArchiveHandle {
    std::filesystem::path file;
    std::shared_ptr<const archive::Archive> archive;  // null until opened, or when it failed
    bool tried = false;
  };

  const archive::Archive* ArchiveOf(int number);
  SlotFact Look(int archive, std::int64_t index);
  void Rebuild();
  void Refilter();
  // Builds the rows again when the table was read again meanwhile.
  MonsterOutcome AfterRead(MonsterOutcome outcome);

  TableOnDisk table_{server_tables::TableSubject::Monsters};
  std::uint64_t built_generation_ = 0;
  archive::CodeTable code_table_;
  std::string code_table_name_;
  std::map<int, ArchiveHandle> archives_;
  std::map<std::pair<int, std::int64_t>, std::shared_ptr<const Thumbnail>> icons_;
  std::vector<MonsterRow> rows_;
  MonsterFilter filter_;
  bool missing_only_ = false;
  MonsterColumn sort_column_ = MonsterColumn::Position;
  bool sort_descending_ = false;
  std::vector<std::size_t> shown_;
  std::optional<std::int64_t> selected_position_;
};

// The picture selected in the grid, as a place of the Data folder; none when none is.
std::optional<PicturePlace> SelectedPicture(const BrowserModel& model);

// Shows a place in the grid: its archive (switched when another one is shown) with the picture
// selected. The problem text when the archive is missing or has no such slot.
std::optional<std::string> ShowPlace(BrowserModel& model, PicturePlace place);

}  // namespace pelorin::browser
