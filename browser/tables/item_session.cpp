/*
 * Holds the item side's state and keeps it consistent: the table on disk, the item archives, the
 * rows built from both, and the shown, sorted subset with its selection. Every read or write of
 * the table passes through AfterRead, which rebuilds the rows only when the table's generation
 * moved. Rebuild always ends in Refilter, which filters, sorts and drops a selection no longer
 * shown. Archives are opened on first lookup and kept across SetArchives calls while their file
 * stays the same. Bag thumbnails are cached by Looks and cleared when the bag's file changes. The
 * two free functions link the list with the picture grid's model.
 */
#include "browser/tables/item_session.h"

#include <algorithm>
#include <exception>

#include "browser/pictures/go_to.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"

namespace pelorin::browser {
namespace {

// The longest side of an item's small picture in the list, in pixels.
constexpr int kItemIconSide = kMonsterIconSide;

}  // namespace

ItemOutcome ItemSession::Open(const std::filesystem::path& file) {
  // The generation is compared across Open so the selection is dropped only when a table was
  // actually read; a failed open keeps the old table and its selection.
  const std::uint64_t before = table_.generation();
  ItemOutcome outcome = table_.Open(file);
  if (table_.generation() != before) selected_position_.reset();
  return AfterRead(std::move(outcome));
}

// No reset of the selection here: after the rebuild, Refilter keeps it as long as a shown row
// still has that position.
ItemOutcome ItemSession::Reload() { return AfterRead(table_.Reload()); }

ItemOutcome ItemSession::AfterRead(ItemOutcome outcome) {
  // Rebuild records the generation it built from, so a read that changed nothing costs no rebuild.
  if (table_.generation() != built_generation_) Rebuild();
  return outcome;
}

std::filesystem::path ItemSession::file() const { return table_.file(); }

void ItemSession::SetArchives(const std::vector<ArchiveListEntry>& archives) {
  std::map<ItemArchive, ArchiveHandle> next;
  for (const ArchiveListEntry& entry : archives) {
    // Skipped entries get no handle, so ArchiveOf returns null for them and their lookups report
    // NoArchive.
    if (!entry.item || !entry.readable()) continue;
    const std::filesystem::path& file = entry.info->picture_file;
    const auto kept = archives_.find(*entry.item);
    // An unchanged file carries its opened archive and tried flag over; a new file starts untried
    // and is opened on first use.
    next[*entry.item] = kept != archives_.end() && kept->second.file == file
                            ? kept->second
                            : ArchiveHandle{file, nullptr, false};
  }
  const auto bag_before = archives_.find(ItemArchive::Bag);
  const auto bag_now = next.find(ItemArchive::Bag);
  // The bag changed when it appeared, vanished or moved to another file; the file comparison only
  // runs when both maps hold a bag.
  const bool bag_changed =
      (bag_before == archives_.end()) != (bag_now == next.end()) ||
      (bag_now != next.end() && bag_before->second.file != bag_now->second.file);
  // Only the icons come from the bag, so changes to the other archives keep the cache.
  if (bag_changed) icons_.clear();
  // std::equal may walk archives_ alongside next because the size test runs first; both maps
  // iterate in key order, so the same keys with the same files mean nothing changed.
  const bool changed =
      bag_changed || next.size() != archives_.size() ||
      !std::equal(next.begin(), next.end(), archives_.begin(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.file == b.second.file;
      });
  archives_ = std::move(next);
  // Rows hold pictures looked up at build time, so a changed archive set needs a rebuild to
  // refresh them.
  if (changed) Rebuild();
}

const archive::Archive* ItemSession::ArchiveOf(ItemArchive which) {
  const auto found = archives_.find(which);
  if (found == archives_.end()) return nullptr;
  ArchiveHandle& entry = found->second;
  // The open is tried once per handle: a failure stays null with tried set and is not retried
  // until SetArchives brings a different file.
  if (!entry.tried) {
    entry.tried = true;
    try {
      entry.archive = archive::OpenArchive(entry.file, archive::PageResidency::Bounded);
    } catch (const std::exception&) {
      entry.archive = nullptr;  // the list says the archive is missing
    }
  }
  return entry.archive.get();
}

SlotFact ItemSession::Look(ItemArchive which, std::int64_t index) {
  // The slots' headers only: the small bag pictures are decoded when a row is drawn (Icon), so
  // that a table of thousands of Looks opens at once.
  return SlotFactOf(ArchiveOf(which), index);
}

void ItemSession::Rebuild() {
  // Stored before building so a later AfterRead sees these rows as current.
  built_generation_ = table_.generation();
  if (!table_.is_open()) {
    rows_.clear();
  } else {
    // The lookup captures this, so archives are opened on demand during the build.
    rows_ = BuildItemRoster(table_.table()->records, [this](ItemArchive which, std::int64_t index) {
      return Look(which, index);
    });
  }
  Refilter();
}

void ItemSession::SetFilter(std::string_view utf8_text) {
  filter_ = ParseMonsterFilter(utf8_text);
  Refilter();
}

void ItemSession::SetMissingOnly(bool missing_only) {
  missing_only_ = missing_only;
  Refilter();
}

void ItemSession::SortBy(ItemColumn column, bool descending) {
  sort_column_ = column;
  sort_descending_ = descending;
  Refilter();
}

void ItemSession::Refilter() {
  shown_ = FilterItems(rows_, filter_, missing_only_);
  SortItems(shown_, rows_, sort_column_, sort_descending_);
  // Keeps the rule that a selected item is always one of the shown rows.
  if (!selected_shown_row()) selected_position_.reset();
}

void ItemSession::Select(std::optional<std::int64_t> position) {
  selected_position_ = position;
  // A position that is not shown, or belongs to no row, leaves nothing selected.
  if (!selected_shown_row()) selected_position_.reset();
}

const ItemRow* ItemSession::selected() const {
  const std::optional<std::size_t> row = selected_shown_row();
  return row ? &rows_[shown_[*row]] : nullptr;
}

// The selection is held by table position, not by index, so it survives rebuilds and sorts while a
// row with that position is shown; the search is linear per call.
std::optional<std::size_t> ItemSession::selected_shown_row() const {
  if (!selected_position_) return std::nullopt;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (rows_[shown_[i]].position == *selected_position_) return i;
  }
  return std::nullopt;
}

std::shared_ptr<const Thumbnail> ItemSession::Icon(const ItemRow& row) {
  // The same test as BagPictureMissing: no icon unless the bag slot's header says Picture.
  if (!row.looks || row.pictures[0] != SlotFact::Picture) return nullptr;
  auto found = icons_.find(*row.looks);
  if (found == icons_.end()) {
    const archive::Archive* bag = ArchiveOf(ItemArchive::Bag);
    // Nothing is cached on this path, and ArchiveOf does not reopen a failed archive.
    if (bag == nullptr) return nullptr;
    // The thumbnail is cached even when its pixels fail to decode, so each slot is decoded once
    // and the state test below hides the failures.
    found = icons_
                .emplace(*row.looks, std::make_shared<const Thumbnail>(
                                         MakeThumbnail(bag->Decode(*row.looks), kItemIconSide)))
                .first;
  }
  // A slot whose header looks sound over pixels that do not decode shows no picture.
  return found->second->state == archive::SlotState::Picture ? found->second : nullptr;
}

std::shared_ptr<const Thumbnail> ItemSession::Picture(ItemArchive which, std::int64_t index,
                                                      int max_side) {
  const archive::Archive* archive = ArchiveOf(which);
  // Decode is called only inside the archive's slot range.
  if (archive == nullptr || index < 0 || index >= archive->SlotCount()) return nullptr;
  return std::make_shared<const Thumbnail>(MakeThumbnail(archive->Decode(index), max_side));
}

ItemPictures ItemSession::PicturesOf(std::int64_t index) {
  return PicturesAt(index, [this](ItemArchive which, std::int64_t at) { return Look(which, at); });
}

std::vector<std::string> ItemSession::ItemsUsing(std::int64_t index) const {
  std::vector<std::string> names;
  for (const std::size_t row : ItemsOfPicture(rows_, index)) names.push_back(rows_[row].name);
  return names;
}

std::variant<LooksChangeProposal, NoLooksProposal> ItemSession::Propose(
    std::optional<std::int64_t> index) {
  // With no table open, highest is 0, so only index 0 could pass the DoesNotFit check.
  const std::int64_t highest = table_.is_open() ? table_.table()->highest_code : 0;
  return ProposeLooks(selected(), index, highest,
                      [this](ItemArchive which, std::int64_t at) { return Look(which, at); });
}

bool ItemSession::ChangedOnDisk() const { return table_.ChangedOnDisk(); }

ItemOutcome ItemSession::ChangedOnDiskOutcome() const { return table_.ChangedOnDiskOutcome(); }

std::optional<ItemOutcome> ItemSession::ReloadIfChanged() {
  std::optional<ItemOutcome> outcome = table_.ReloadIfChanged();
  // The caller gets the table's outcome; the empty one given to AfterRead only serves to trigger
  // the rebuild when the generation moved.
  if (outcome) AfterRead({});
  return outcome;
}

ItemOutcome ItemSession::Apply(const LooksChangeProposal& proposal,
                               const server_tables::WaitNotice& on_wait) {
  // Only the position, the new Looks and the name go into the write; old_looks and the pictures
  // serve the confirmation alone.
  server_tables::SetValueRequest request;
  request.position = proposal.position;
  request.code = proposal.new_looks;
  request.expected_name = proposal.name;
  // A successful write moves the generation, so AfterRead rebuilds and the list shows the new
  // Looks.
  return AfterRead(table_.Write(request, on_wait));
}

ItemOutcome ItemSession::Undo(const server_tables::WaitNotice& on_wait) {
  return AfterRead(table_.Undo(on_wait));
}

ItemOutcome ItemSession::RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                            const server_tables::WaitNotice& on_wait) {
  return AfterRead(table_.RestoreOverwritten(agreed, on_wait));
}

namespace {

// True while the grid shows one of the item archives.
bool ShowsItemArchive(const BrowserModel& model) {
  // The current row indexes archives(); item is set only on entries that are item archives.
  return model.current_archive() && model.current_row() &&
         model.archives()[*model.current_row()].item;
}

}  // namespace

std::optional<std::int64_t> SelectedLooks(const BrowserModel& model) {
  return ShowsItemArchive(model) ? model.selection() : std::nullopt;
}

std::optional<std::string> ShowLooks(BrowserModel& model, std::int64_t looks) {
  if (!ShowsItemArchive(model)) {
    // When the grid shows no item archive, it switches to the bag archive first; a problem text
    // from ChooseArchive is returned as it is.
    const std::optional<std::size_t> row = FindItemArchive(model.archives(), ItemArchive::Bag);
    if (!row) return texts::GoToProblemText(GoToProblem::ArchiveNotFound);
    if (std::optional<std::string> problem = model.ChooseArchive(*row)) return problem;
  }
  // Checked against the slot count of the archive shown now, after any switch.
  if (looks < 0 || looks >= model.slot_count()) {
    return texts::GoToProblemText(GoToProblem::IndexOutOfRange);
  }
  model.Select(looks);
  return std::nullopt;
}

}  // namespace pelorin::browser
