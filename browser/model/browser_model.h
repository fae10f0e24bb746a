// The picture browser's state: the open folder, the archive shown, the selection, the table,
// the thumbnails. A window layer forwards what the user does and draws what the model says;
// everything here runs on one thread (the window's), except the decoding, which the model hands
// to worker threads and takes back through `PostToModelThread`.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "browser/model/path_reading.h"
#include "browser/pictures/archive_census.h"
#include "browser/pictures/archive_list.h"
#include "browser/pictures/code_block.h"
#include "browser/pictures/decode_queue.h"
#include "browser/pictures/decoded_inbox.h"
#include "browser/pictures/first_paint.h"
#include "browser/pictures/go_to.h"
#include "browser/pictures/grid_navigation.h"
#include "browser/pictures/play_run.h"
#include "browser/pictures/table_choice.h"
#include "browser/pictures/thumbnail.h"
#include "browser/pictures/thumbnail_cache.h"
#include "browser/pictures/thumbnail_workers.h"

namespace pelorin::browser {

// What the model tells the window layer, always on the model's thread.
class BrowserView {
 public:
  virtual ~BrowserView() = default;
  virtual void ArchiveListChanged() = 0;  // another folder: rebuild the list
  // One entry's line changed (its pictures were counted); by default the list is rebuilt.
  virtual void ArchiveEntryChanged(std::size_t /*row*/) { ArchiveListChanged(); }
  virtual void ArchiveShown() = 0;                      // the grid shows another archive or none
  virtual void ThumbnailReady(std::int64_t index) = 0;  // repaint that cell
  virtual void PictureReady(std::int64_t index) = 0;    // a full-size picture arrived
  virtual void SelectionChanged() = 0;                  // the right pane changed
  virtual void ScrollTo(std::int64_t index) = 0;        // bring that cell on screen
  virtual void TableChanged() = 0;
};

// Runs a task later on the model's thread (a queued call in Qt, a posted message in Win32).
// Called from worker threads.
using PostToModelThread = std::function<void(std::function<void()>)>;

struct BrowserOptions {
  std::size_t cache_bytes = kDefaultCacheBytes;
  int thumbnail_side = kThumbnailSide;
  int worker_threads = 0;  // 0: ThumbnailWorkers::DefaultThreadCount()
  // How long the grid's first paint may wait for the thumbnails on screen.
  std::chrono::milliseconds first_paint_wait = kFirstPaintWait;
};

class BrowserModel {
 public:
  BrowserModel(BrowserView& view, PostToModelThread post, BrowserOptions options = {});
  ~BrowserModel();
  BrowserModel(const BrowserModel&) = delete;
  BrowserModel& operator=(const BrowserModel&) = delete;

  // Opens a folder's archives of archive_set() (showing the first readable one) or one archive
  // file; a folder without them that holds a Data folder opens that one (opened_path() tells).
  // Returns the problem text when the path is neither. The archives' slots are counted
  // afterwards on a thread of their own.
  std::optional<std::string> Open(const std::filesystem::path& path);
  // The same with the path already read (ReadPath, perhaps on another thread).
  std::optional<std::string> Open(PathRead read);
  const std::filesystem::path& opened_path() const { return opened_path_; }

  // The left-hand list.
  const std::vector<ArchiveListEntry>& archives() const { return archives_; }
  // The monsters' archives or the item archives; a folder open is listed again with the other
  // set (an archive file opened on its own stays). Returns the problem text when the folder
  // cannot be listed any more.
  ArchiveSet archive_set() const { return archive_set_; }
  std::optional<std::string> SetArchiveSet(ArchiveSet set);
  std::optional<std::size_t> current_row() const { return current_row_; }
  // Shows the archive of that row, from its `file_choice`-th pair when both pairs exist.
  // Returns the problem text when it cannot be opened (the row is then marked unreadable).
  std::optional<std::string> ChooseArchive(std::size_t row, std::size_t file_choice = 0);
  const archive::Archive* current_archive() const { return archive_.get(); }
  int current_archive_number() const;
  std::int64_t slot_count() const;

  // The grid.
  void SetGridShape(int columns, int visible_rows);
  const GridShape& grid_shape() const { return grid_; }
  // The cells on screen: their thumbnails are asked for, waiting requests for others dropped.
  void SetVisibleRange(IndexRange cells);
  IndexRange visible_range() const { return visible_; }
  // The thumbnail of a cell, or null while it is being decoded.
  std::shared_ptr<const Thumbnail> ThumbnailAt(std::int64_t index);
  // Takes in the decodes that have arrived, waiting up to `bound` for those of the cells on
  // screen (the view is told of each as usual); true when every cell on screen has its
  // thumbnail.
  bool AwaitVisibleThumbnails(std::chrono::milliseconds bound);

  // The selection.
  void Select(std::int64_t index);
  void PressKey(NavigationKey key);
  std::optional<std::int64_t> selection() const { return selection_; }
  std::optional<archive::SlotHeader> selected_header() const { return selected_header_; }
  std::optional<SelectionCode> selected_code() const { return selected_code_; }
  // The picture at full size (the selection, or a frame of the animation); null while it is
  // being decoded. Asks for it when it is not there.
  std::shared_ptr<const Thumbnail> FullPicture(std::int64_t index);
  // The frames the play button shows, in order: the run of pictures around the selection
  // (PlayRun, inside its block); empty when the selection holds no picture.
  IndexRange AnimationFrames() const { return play_run_; }
  // Where those frames, and the selection itself, are drawn: one anchor for all of them.
  const Stage& play_stage() const { return play_stage_; }

  // The table.
  const TableChoice& table() const { return table_; }
  bool ChooseBuiltinTable(std::string_view name);
  std::optional<TableFileError> LoadTable(const std::filesystem::path& file);

  // "123" selects that picture; "#176" opens the code's archive and selects its first picture.
  // When it cannot, nothing changes.
  std::optional<GoToFailure> GoTo(std::string_view utf8_text);

  // For the benchmark and the tests.
  const ThumbnailCache& cache() const { return cache_; }
  const BrowserOptions& options() const { return options_; }
  std::size_t decodes_waiting() const { return queue_.waiting(); }

  // A finished decode, on the model's thread.
  void TakeDecoded(DecodedThumbnail decoded);
  // Every finished decode the workers have handed over so far.
  void TakeArrived();

 private:
  void ShowArchive(std::shared_ptr<const archive::Archive> archive, std::optional<std::size_t> row);
  // The archive of that row, just opened, goes into its entry and is shown.
  void ShowOpenedArchive(std::size_t row, std::shared_ptr<const archive::Archive> opened);
  void MarkRefused(std::size_t row, const archive::Failure& failure);
  bool VisibleThumbnailsReady() const;
  void CountArchives();
  void RequestThumbnail(std::int64_t index);
  void RequestFullPicture(std::int64_t index);
  void UpdateSelectionCode();
  void UpdatePlayRun();
  // The full-size pictures wanted now: the selection and the animation frames.
  IndexRange FullSizeWanted() const;
  void DropUnwanted();

  BrowserView& view_;
  PostToModelThread post_;
  BrowserOptions options_;
  std::shared_ptr<char> alive_;  // tasks posted by the workers check it before running

  std::filesystem::path opened_path_;
  ArchiveSet archive_set_ = ArchiveSet::Monsters;
  std::vector<ArchiveListEntry> archives_;
  std::optional<std::size_t> current_row_;
  std::shared_ptr<const archive::Archive> archive_;
  std::uint64_t generation_ = 0;

  GridShape grid_;
  IndexRange visible_;
  std::optional<std::int64_t> selection_;
  std::optional<archive::SlotHeader> selected_header_;
  std::optional<SelectionCode> selected_code_;
  IndexRange play_run_;
  Stage play_stage_;
  TableChoice table_;

  ThumbnailCache cache_;
  std::set<ThumbnailKey> thumbnails_asked_;
  std::map<std::int64_t, std::shared_ptr<const Thumbnail>> full_pictures_;
  std::set<std::int64_t> full_pictures_asked_;
  DecodeQueue queue_;
  DecodedInbox inbox_;                   // outlives the workers that fill it
  ThumbnailWorkers workers_;             // its threads stop before the queue they read goes
  std::uint64_t folder_generation_ = 0;  // counts the folders opened, for late censuses
  std::unique_ptr<CensusWorker> census_;
};

}  // namespace pelorin::browser
