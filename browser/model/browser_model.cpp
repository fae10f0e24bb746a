/*
 * Holds the browser's state and drives its view. Opening a path builds the archive list, starts a
 * census worker over the readable rows and shows one archive. Each shown archive gets a new
 * generation. Thumbnails and full pictures are requested under (generation, index) keys through
 * one queue and decoded by worker threads. The results come back through an inbox and a posted
 * call, so TakeDecoded runs on the model thread and drops older generations. Selecting a picture
 * derives its appearance code, play run, stage and the full pictures worth keeping.
 */
#include "browser/model/browser_model.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "browser/texts/texts.h"

namespace pelorin::browser {

// The worker callback runs on a worker thread. It only stores the result and posts a call to the
// model thread, and the weak pointer turns a call that runs after the model is gone into nothing.
BrowserModel::BrowserModel(BrowserView& view, PostToModelThread post, BrowserOptions options)
    : view_(view),
      post_(post),
      options_(options),
      alive_(std::make_shared<char>(0)),
      table_(DefaultTableChoice()),
      cache_(options.cache_bytes),
      workers_(queue_,
               options.worker_threads > 0 ? options.worker_threads
                                          : ThumbnailWorkers::DefaultThreadCount(),
               [this, post = std::move(post),
                alive = std::weak_ptr<char>(alive_)](DecodedThumbnail decoded) {
                 // The result is stored before posting, so one TakeArrived may take several
                 // results at once. The posts that follow then find the inbox empty.
                 inbox_.Put(std::move(decoded));
                 post([this, alive] {
                   if (alive.lock()) TakeArrived();
                 });
               }) {}

BrowserModel::~BrowserModel() = default;

std::optional<std::string> BrowserModel::Open(const std::filesystem::path& path) {
  return Open(ReadPath(path, archive_set_));
}

std::optional<std::string> BrowserModel::SetArchiveSet(ArchiveSet set) {
  // The same set changes nothing. A new set rereads only an opened folder, and the error_code form
  // of is_directory reports a missing path as false instead of throwing.
  if (set == archive_set_) return std::nullopt;
  archive_set_ = set;
  std::error_code error;
  if (opened_path_.empty() || !std::filesystem::is_directory(opened_path_, error)) {
    return std::nullopt;
  }
  return Open(ReadPath(opened_path_, set));
}

std::optional<std::string> BrowserModel::Open(PathRead read) {
  // A read problem leaves the open folder, the list and the shown archive untouched.
  if (read.problem) return read.problem;
  opened_path_ = read.opened;
  archives_ = std::move(read.archives);
  CountArchives();
  view_.ArchiveListChanged();
  // Refused rows are marked after the census has started, and each mark clears that row's census.
  for (const auto& [row, failure] : read.refused) MarkRefused(row, failure);
  if (read.archive && read.row) {
    ShowOpenedArchive(*read.row, std::move(read.archive));
  } else {
    ShowArchive(nullptr, std::nullopt);
  }
  return std::nullopt;
}

std::optional<std::string> BrowserModel::ChooseArchive(std::size_t row, std::size_t file_choice) {
  if (row >= archives_.size()) return texts::GoToProblemText(GoToProblem::ArchiveNotFound);
  ArchiveListEntry& entry = archives_[row];
  if (file_choice >= entry.picture_files.size()) {
    return texts::OpenFailedText(entry.name, "没有图库文件");
  }
  const std::filesystem::path& file = entry.picture_files[file_choice];
  std::shared_ptr<const archive::Archive> opened;
  try {
    // A refused archive marks its row and returns a text. Other exceptions propagate.
    opened = archive::OpenArchive(file, archive::PageResidency::Bounded);
  } catch (const archive::ArchiveError& failure) {
    MarkRefused(row, failure.failure());
    return texts::ArchiveRefusedText(entry);
  }
  ShowOpenedArchive(row, std::move(opened));
  return std::nullopt;
}

void BrowserModel::MarkRefused(std::size_t row, const archive::Failure& failure) {
  ArchiveListEntry& entry = archives_[row];
  entry.info.reset();
  entry.failure = failure;
  entry.census.reset();
  view_.ArchiveListChanged();
}

void BrowserModel::ShowOpenedArchive(std::size_t row,
                                     std::shared_ptr<const archive::Archive> opened) {
  ArchiveListEntry& entry = archives_[row];
  // The list changes when the row had no info yet or now opens a different picture file. The old
  // census was counted for the other file, so it is dropped.
  const bool list_changed = !entry.info || entry.info->picture_file != opened->Info().picture_file;
  if (list_changed) entry.census.reset();  // counted for the other pair of files
  entry.info = opened->Info();
  entry.failure = {};
  if (list_changed) view_.ArchiveListChanged();
  ShowArchive(std::move(opened), row);
}

int BrowserModel::current_archive_number() const {
  return current_row_ ? archives_[*current_row_].number : 0;
}

std::int64_t BrowserModel::slot_count() const { return archive_ ? archive_->SlotCount() : 0; }

void BrowserModel::CountArchives() {
  census_.reset();
  // The folder number makes census results that arrive for an earlier folder be ignored in the
  // posted call below.
  const std::uint64_t folder = ++folder_generation_;
  std::vector<std::pair<std::size_t, std::filesystem::path>> readable;
  for (std::size_t row = 0; row < archives_.size(); ++row) {
    if (archives_[row].info) readable.emplace_back(row, archives_[row].info->picture_file);
  }
  // With no readable row, no worker starts and census_ stays empty.
  if (readable.empty()) return;
  census_ = std::make_unique<CensusWorker>(
      std::move(readable), [this, folder, post = post_, alive = std::weak_ptr<char>(alive_)](
                               std::size_t row, SlotCensus census) {
        post([this, folder, alive, row, census] {
          if (!alive.lock() || folder != folder_generation_ || row >= archives_.size()) return;
          archives_[row].census = census;
          view_.ArchiveEntryChanged(row);
        });
      });
}

void BrowserModel::ShowArchive(std::shared_ptr<const archive::Archive> archive,
                               std::optional<std::size_t> row) {
  // The new generation makes every earlier key stale. The cache, the asked sets and the full
  // pictures are cleared, and Retain with empty ranges keeps no queued request.
  ++generation_;
  archive_ = std::move(archive);
  // A row is remembered only while an archive is shown.
  current_row_ = archive_ ? row : std::nullopt;
  visible_ = {};
  selection_.reset();
  selected_header_.reset();
  selected_code_.reset();
  play_run_ = {};
  play_stage_ = {};
  cache_.Clear();
  thumbnails_asked_.clear();
  full_pictures_.clear();
  full_pictures_asked_.clear();
  queue_.Retain(generation_, {}, {});
  view_.ArchiveShown();
  view_.SelectionChanged();
}

void BrowserModel::SetGridShape(int columns, int visible_rows) {
  grid_.columns = std::max(columns, 1);
  grid_.visible_rows = std::max(visible_rows, 1);
}

void BrowserModel::SetVisibleRange(IndexRange cells) {
  // Clamped to the slots. With 100 slots, {−5, 120} becomes {0, 100}, and {50, 30} becomes the
  // empty {50, 50}.
  cells.first = std::clamp<std::int64_t>(cells.first, 0, slot_count());
  cells.end = std::clamp<std::int64_t>(cells.end, cells.first, slot_count());
  visible_ = cells;
  // Stale requests are dropped first, and then each visible cell missing from the cache is
  // requested. Cells already asked are skipped by RequestThumbnail.
  DropUnwanted();
  for (std::int64_t index = visible_.first; index < visible_.end; ++index) {
    if (!cache_.Contains({generation_, index})) RequestThumbnail(index);
  }
}

std::shared_ptr<const Thumbnail> BrowserModel::ThumbnailAt(std::int64_t index) {
  std::shared_ptr<const Thumbnail> thumbnail = cache_.Find({generation_, index});
  // Only a visible cell is requested. An off-screen index just returns null.
  if (!thumbnail && visible_.Contains(index)) RequestThumbnail(index);
  return thumbnail;
}

bool BrowserModel::AwaitVisibleThumbnails(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (true) {
    // Results already in the inbox are taken before each check, with no posted call needed. The
    // method returns false once the deadline passes.
    TakeArrived();
    if (VisibleThumbnailsReady()) return true;
    if (!inbox_.WaitUntil(deadline)) return false;
  }
}

bool BrowserModel::VisibleThumbnailsReady() const {
  for (std::int64_t index = visible_.first; index < visible_.end; ++index) {
    if (!cache_.Contains({generation_, index})) return false;
  }
  return true;
}

void BrowserModel::RequestThumbnail(std::int64_t index) {
  const ThumbnailKey key{generation_, index};
  if (!archive_ || thumbnails_asked_.contains(key)) return;
  // The key is marked asked only when the queue accepts it, so duplicate pushes are avoided and a
  // refused push can be tried again.
  if (queue_.Push({key, archive_, options_.thumbnail_side})) thumbnails_asked_.insert(key);
}

void BrowserModel::RequestFullPicture(std::int64_t index) {
  if (!archive_ || full_pictures_asked_.contains(index) || full_pictures_.contains(index)) return;
  // A max side of 0 marks a full-size request. It goes to the queue's front, ahead of the
  // thumbnails.
  if (queue_.PushFront({{generation_, index}, archive_, 0})) full_pictures_asked_.insert(index);
}

void BrowserModel::DropUnwanted() {
  // Retain returns the requests it dropped. Clearing their asked marks lets them be requested
  // again later.
  for (const auto& [key, max_side] : queue_.Retain(generation_, visible_, FullSizeWanted())) {
    if (max_side == 0) {
      full_pictures_asked_.erase(key.index);
    } else {
      thumbnails_asked_.erase(key);
    }
  }
  const IndexRange wanted = FullSizeWanted();
  // Full pictures outside the wanted range are let go.
  std::erase_if(full_pictures_, [&](const auto& kept) { return !wanted.Contains(kept.first); });
}

IndexRange BrowserModel::FullSizeWanted() const {
  if (!selection_) return {};
  const IndexRange frames = AnimationFrames();
  if (frames.empty()) return {*selection_, *selection_ + 1};
  // The range covers both the selection and the frames. Selection 35 with frames [20, 30) gives
  // [20, 36).
  return {std::min(frames.first, *selection_), std::max(frames.end, *selection_ + 1)};
}

void BrowserModel::Select(std::int64_t index) {
  if (!archive_ || index < 0 || index >= slot_count()) return;
  selection_ = index;
  selected_header_ = archive_->Header(index);
  UpdateSelectionCode();
  UpdatePlayRun();
  DropUnwanted();
  // Animation frames first, so that the selection itself, pushed last to the front, is decoded
  // before them.
  const IndexRange frames = AnimationFrames();
  // Pushing the frames in reverse to the front leaves them in ascending order in the queue.
  for (std::int64_t frame = frames.end - 1; frame >= frames.first; --frame) {
    RequestFullPicture(frame);
  }
  RequestFullPicture(index);
  view_.SelectionChanged();
  view_.ScrollTo(index);
}

void BrowserModel::PressKey(NavigationKey key) {
  GridShape grid = grid_;
  grid.count = slot_count();
  const std::optional<std::int64_t> moved = MoveSelection(selection_, key, grid);
  // Select runs only when the key really moved the selection.
  if (moved && moved != selection_) Select(*moved);
}

std::shared_ptr<const Thumbnail> BrowserModel::FullPicture(std::int64_t index) {
  if (const auto found = full_pictures_.find(index); found != full_pictures_.end()) {
    return found->second;
  }
  // Only pictures inside the wanted range are requested.
  if (FullSizeWanted().Contains(index)) RequestFullPicture(index);
  return nullptr;
}

void BrowserModel::UpdateSelectionCode() {
  selected_code_.reset();
  if (selection_ && archive_) {
    selected_code_ =
        CodeOfSelection(table_.table, current_archive_number(), *selection_, slot_count());
  }
}

void BrowserModel::UpdatePlayRun() {
  play_run_ = {};
  play_stage_ = {};
  if (!selection_ || !archive_) return;
  // Without a code the run may span the whole archive.
  const IndexRange bounds = selected_code_ ? selected_code_->block : IndexRange{0, slot_count()};
  // Each slot's header is read once: the run's search and its stage both need it.
  std::map<std::int64_t, archive::SlotHeader> headers;
  const auto header = [&](std::int64_t index) -> const archive::SlotHeader& {
    const auto [at, added] = headers.try_emplace(index);
    if (added) at->second = archive_->Header(index);
    return at->second;
  };
  play_run_ = PlayRun(*selection_, bounds, [&](std::int64_t index) {
    return header(index).state == archive::SlotState::Picture;
  });
  std::vector<FrameBox> boxes;
  // One box for each slot of the run, in order, for StageFor.
  for (std::int64_t index = play_run_.first; index < play_run_.end; ++index) {
    const archive::SlotHeader& read = header(index);
    boxes.push_back({read.width, read.height, read.x, read.y});
  }
  play_stage_ = StageFor(boxes);
}

bool BrowserModel::ChooseBuiltinTable(std::string_view name) {
  std::optional<TableChoice> choice = BuiltinTableChoice(name);
  if (!choice) return false;
  table_ = std::move(*choice);
  view_.TableChanged();
  // Selecting again recomputes the code and the run under the new table.
  if (selection_) Select(*selection_);
  return true;
}

std::optional<TableFileError> BrowserModel::LoadTable(const std::filesystem::path& file) {
  auto loaded = LoadTableFile(file);
  // On an error the current table stays.
  if (auto* error = std::get_if<TableFileError>(&loaded)) return std::move(*error);
  table_ = std::move(std::get<TableChoice>(loaded));
  view_.TableChanged();
  if (selection_) Select(*selection_);
  return std::nullopt;
}

std::optional<GoToFailure> BrowserModel::GoTo(std::string_view utf8_text) {
  const std::optional<int> current =
      archive_ ? std::optional<int>(current_archive_number()) : std::nullopt;
  const GoToRequest request = ParseGoTo(utf8_text);
  const auto resolved = ResolveGoTo(request, table_.table, current, slot_count());
  if (const auto* problem = std::get_if<GoToProblem>(&resolved)) {
    GoToFailure failure;
    failure.problem = *problem;
    if (const auto* code = std::get_if<GoToCode>(&request)) failure.code = code->code;
    if (const auto* index = std::get_if<GoToIndex>(&request);
        index && *problem == GoToProblem::IndexOutOfRange) {
      failure.archive = *current;  // an index is always looked for in the open archive
      failure.index = index->index;
      failure.slot_count = slot_count();
    }
    return failure;
  }
  const GoToPlace place = std::get<GoToPlace>(resolved);
  const bool other_archive = !current || place.archive != *current;
  const std::optional<std::size_t> row =
      other_archive ? FindArchive(archives_, place.archive) : current_row_;
  std::optional<std::int64_t> slots;
  if (!other_archive) {
    slots = slot_count();
  } else if (row && archives_[*row].info) {
    slots = archives_[*row].info->slot_count;
  }
  if (auto failure = CheckGoToPlace(request, place, slots)) return failure;
  if (other_archive && ChooseArchive(*row)) {
    return CheckGoToPlace(request, place, std::nullopt);  // it could not be read after all
  }
  Select(place.index);
  return std::nullopt;
}

void BrowserModel::TakeArrived() {
  for (DecodedThumbnail& decoded : inbox_.TakeAll()) TakeDecoded(std::move(decoded));
}

void BrowserModel::TakeDecoded(DecodedThumbnail decoded) {
  // Results of an earlier generation are dropped; their asked marks were already cleared in
  // ShowArchive.
  if (decoded.key.generation != generation_) return;
  const std::int64_t index = decoded.key.index;
  if (decoded.max_side == 0) {
    full_pictures_asked_.erase(index);
    // A full picture no longer wanted, because the selection moved, is discarded after its asked
    // mark is cleared.
    if (!FullSizeWanted().Contains(index)) return;
    full_pictures_[index] = std::move(decoded.thumbnail);
    view_.PictureReady(index);
    return;
  }
  thumbnails_asked_.erase(decoded.key);
  // Thumbnails go into the cache whether or not their cell is still visible.
  cache_.Insert(decoded.key, std::move(decoded.thumbnail));
  view_.ThumbnailReady(index);
}

}  // namespace pelorin::browser
