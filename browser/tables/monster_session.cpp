/*
 * Keeps an open monster table, its roster and the view over it in step. Every read of the table
 * (open, reload, write, undo, restore) passes through AfterRead, which rebuilds the rows only when
 * the table's generation moved; a change of archives or code table always rebuilds. Rebuild gives
 * BuildRoster a lookup that opens archives on first use and caches one small picture per slot in
 * icons_, which Icon later hands out. Refilter then recomputes shown_ and drops a selection the
 * filter hides. The free functions at the end move the picture grid to a place.
 */
#include "browser/tables/monster_session.h"

#include <algorithm>
#include <exception>

#include "browser/pictures/go_to.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"

namespace pelorin::browser {

// Both the code table and its name come from the default choice; rows_ stays empty until a table
// is read or archives are set.
MonsterSession::MonsterSession() : code_table_(DefaultTableChoice().table) {
  code_table_name_ = DefaultTableChoice().name;
}

MonsterOutcome MonsterSession::Open(const std::filesystem::path& file) {
  // A generation that moved means other bytes were read, so the old selected position could name
  // an unrelated monster; when it did not move, the selection is kept.
  const std::uint64_t before = table_.generation();
  MonsterOutcome outcome = table_.Open(file);
  if (table_.generation() != before) selected_position_.reset();
  return AfterRead(std::move(outcome));
}

// The selected position is kept here; Refilter drops it only when the reread rows no longer show
// it.
MonsterOutcome MonsterSession::Reload() { return AfterRead(table_.Reload()); }

MonsterOutcome MonsterSession::AfterRead(MonsterOutcome outcome) {
  // Comparing with built_generation_ skips a rebuild, with its archive reads and decoding, when a
  // read left the table's generation as it was.
  if (table_.generation() != built_generation_) Rebuild();
  return outcome;
}

std::filesystem::path MonsterSession::file() const { return table_.file(); }

void MonsterSession::SetArchives(const std::vector<ArchiveListEntry>& archives) {
  std::map<int, ArchiveHandle> next;
  for (const ArchiveListEntry& entry : archives) {
    // Entries numbered 0 or below and unreadable ones get no handle, so ArchiveOf gives null for
    // them and their slots read as a missing archive.
    if (entry.number <= 0 || !entry.readable()) continue;
    const std::filesystem::path& file = entry.info->picture_file;
    const auto kept = archives_.find(entry.number);
    // A handle for the same number and the same file is carried over with its opened archive and
    // tried flag, so an unchanged archive is not opened again.
    if (kept != archives_.end() && kept->second.file == file) {
      next[entry.number] = kept->second;
    } else {
      next[entry.number] = ArchiveHandle{file, nullptr, false};
    }
  }
  // Pictures of archives that went or changed are forgotten with them.
  std::erase_if(icons_, [&](const auto& icon) {
    // An icon's key starts with its archive number; it survives only when that archive is there
    // before and after with the same file.
    const auto was = archives_.find(icon.first.first);
    const auto now = next.find(icon.first.first);
    return was == archives_.end() || now == next.end() || was->second.file != now->second.file;
  });
  archives_ = std::move(next);
  Rebuild();
}

// Each row's picture and look depend on the code table, so the rows are built again under the new
// one.
void MonsterSession::SetCodeTable(const archive::CodeTable& table, std::string name) {
  code_table_ = table;
  code_table_name_ = std::move(name);
  Rebuild();
}

const archive::Archive* MonsterSession::ArchiveOf(int number) {
  const auto found = archives_.find(number);
  if (found == archives_.end()) return nullptr;
  ArchiveHandle& entry = found->second;
  // tried makes each handle attempt its open once: after a failure, later calls return null
  // without touching the disk until SetArchives supplies a different file.
  if (!entry.tried) {
    entry.tried = true;
    try {
      entry.archive = archive::OpenArchive(entry.file, archive::PageResidency::Bounded);
    } catch (const std::exception&) {
      entry.archive = nullptr;  // the roster says the archive is missing
    }
  }
  return entry.archive.get();
}

// Only a slot whose header reports a picture is decoded; that happens once per archive and slot,
// and the cached thumbnail serves both as the row's icon and as the check for damaged pixels.
SlotFact MonsterSession::Look(int archive, std::int64_t index) {
  const SlotFact fact = SlotFactOf(ArchiveOf(archive), index);
  if (fact != SlotFact::Picture) return fact;
  // The header can look sound over pixels that do not decode; the small picture tells.
  const std::pair<int, std::int64_t> key{archive, index};
  auto found = icons_.find(key);
  if (found == icons_.end()) {
    found = icons_
                .emplace(key, std::make_shared<const Thumbnail>(MakeThumbnail(
                                  ArchiveOf(archive)->Decode(index), kMonsterIconSide)))
                .first;
  }
  return found->second->state == archive::SlotState::Picture ? SlotFact::Picture
                                                             : SlotFact::Damaged;
}

// shown_ holds indices into rows_, so every rebuild must be followed by Refilter before those
// indices are used again.
void MonsterSession::Rebuild() {
  built_generation_ = table_.generation();
  if (!table_.is_open()) {
    rows_.clear();
  } else {
    rows_ = BuildRoster(table_.table()->records, code_table_,
                        [this](int archive, std::int64_t index) { return Look(archive, index); });
  }
  Refilter();
}

void MonsterSession::SetFilter(std::string_view utf8_text) {
  filter_ = ParseMonsterFilter(utf8_text);
  Refilter();
}

void MonsterSession::SetMissingOnly(bool missing_only) {
  missing_only_ = missing_only;
  Refilter();
}

void MonsterSession::SortBy(MonsterColumn column, bool descending) {
  sort_column_ = column;
  sort_descending_ = descending;
  Refilter();
}

// Filtering comes before sorting, and the selection check comes last because selected_shown_row
// searches the new shown_.
void MonsterSession::Refilter() {
  shown_ = FilterRoster(rows_, filter_, missing_only_);
  SortMonsters(shown_, rows_, sort_column_, sort_descending_);
  if (!selected_shown_row()) selected_position_.reset();
}

void MonsterSession::Select(std::optional<std::int64_t> position) {
  selected_position_ = position;
  // An empty position, or one the shown rows lack, leaves nothing selected.
  if (!selected_shown_row()) selected_position_.reset();
}

const MonsterRow* MonsterSession::selected() const {
  const std::optional<std::size_t> row = selected_shown_row();
  return row ? &rows_[shown_[*row]] : nullptr;
}

// A linear search by table position; the result indexes shown_, not rows_.
std::optional<std::size_t> MonsterSession::selected_shown_row() const {
  if (!selected_position_) return std::nullopt;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (rows_[shown_[i]].position == *selected_position_) return i;
  }
  return std::nullopt;
}

// Never decodes: it returns only what Look cached during a rebuild, and a row whose look is not
// Shown gets null even if a thumbnail for its slot was cached.
std::shared_ptr<const Thumbnail> MonsterSession::Icon(const MonsterRow& row) const {
  if (!row.picture || row.look != CodeLook::Shown) return nullptr;
  const auto found = icons_.find({row.picture->archive, row.picture->index});
  return found == icons_.end() ? nullptr : found->second;
}

// Not cached: every call decodes again, after checking the index against the archive's slot count.
std::shared_ptr<const Thumbnail> MonsterSession::Picture(PicturePlace place, int max_side) {
  const archive::Archive* archive = ArchiveOf(place.archive);
  if (archive == nullptr || place.index < 0 || place.index >= archive->SlotCount()) {
    return nullptr;
  }
  return std::make_shared<const Thumbnail>(MakeThumbnail(archive->Decode(place.index), max_side));
}

std::vector<std::string> MonsterSession::WearersOf(PicturePlace picture) const {
  return NamesOfRows(rows_, MonstersOfPicture(rows_, code_table_, picture));
}

std::variant<CodeChangeProposal, NoProposal> MonsterSession::Propose(
    std::optional<PicturePlace> picture) const {
  const server_tables::ServerTable* open = table_.table();
  // With no table open, 0 is passed as the highest code and no open-elsewhere flag is copied.
  const std::int64_t highest = open ? open->highest_code : 0;
  auto proposal = ProposeCodeChange(selected(), picture, code_table_, code_table_name_, highest);
  if (auto* change = std::get_if<CodeChangeProposal>(&proposal); change && open) {
    change->open_elsewhere_unseen = open->open_elsewhere_unseen;
  }
  return proposal;
}

bool MonsterSession::ChangedOnDisk() const { return table_.ChangedOnDisk(); }

MonsterOutcome MonsterSession::ChangedOnDiskOutcome() const {
  return table_.ChangedOnDiskOutcome();
}

std::optional<MonsterOutcome> MonsterSession::ReloadIfChanged() {
  std::optional<MonsterOutcome> outcome = table_.ReloadIfChanged();
  // The empty outcome is passed only to trigger the rebuild; the caller gets the outcome of the
  // reload itself.
  if (outcome) AfterRead({});
  return outcome;
}

MonsterOutcome MonsterSession::Apply(const CodeChangeProposal& proposal,
                                     const server_tables::WaitNotice& on_wait) {
  // The write reads the table again, so AfterRead rebuilds the rows from what is now on disk.
  return AfterRead(table_.Write(RequestOf(proposal), on_wait));
}

MonsterOutcome MonsterSession::Undo(const server_tables::WaitNotice& on_wait) {
  return AfterRead(table_.Undo(on_wait));
}

MonsterOutcome MonsterSession::RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                                  const server_tables::WaitNotice& on_wait) {
  return AfterRead(table_.RestoreOverwritten(agreed, on_wait));
}

std::optional<PicturePlace> SelectedPicture(const BrowserModel& model) {
  // Both an archive shown in the grid and a selected slot are needed.
  if (!model.current_archive() || !model.selection()) return std::nullopt;
  return PicturePlace{model.current_archive_number(), *model.selection()};
}

std::optional<std::string> ShowPlace(BrowserModel& model, PicturePlace place) {
  // The archive is switched only when another one, or none, is shown; a problem from ChooseArchive
  // is passed on unchanged.
  if (!model.current_archive() || model.current_archive_number() != place.archive) {
    const std::optional<std::size_t> row = FindArchive(model.archives(), place.archive);
    if (!row) return texts::GoToProblemText(GoToProblem::ArchiveNotFound);
    if (std::optional<std::string> problem = model.ChooseArchive(*row)) return problem;
  }
  // Checked after any switch, because slot_count is that of the archive now shown.
  if (place.index < 0 || place.index >= model.slot_count()) {
    return texts::GoToProblemText(GoToProblem::IndexOutOfRange);
  }
  model.Select(place.index);
  return std::nullopt;
}

}  // namespace pelorin::browser
