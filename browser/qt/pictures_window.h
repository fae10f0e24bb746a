// The picture browser's window on Qt: the archive list, the thumbnail grid and the picture pane
// around one BrowserModel. It draws what the model says and forwards what the user does.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "browser/model/browser_model.h"
#include "browser/qt/item_pane.h"
#include "browser/qt/picture_pane.h"
#include "browser/qt/thumbnail_grid.h"
#include "browser/state/remembered_state.h"

namespace pelorin::browser::qt {

class MonsterPane;

class PicturesWindow : public QMainWindow, public BrowserView {
  Q_OBJECT
 public:
  explicit PicturesWindow(SettingsStore& settings, BrowserOptions options = {},
                          QWidget* parent = nullptr);
  ~PicturesWindow() override;

  // Places the window where it was, shows it, and opens the command line's path, else the last
  // one used, else asks for a folder.
  void Start(const std::optional<std::filesystem::path>& command_line);
  // Opens a folder or an archive file; a problem is shown to the user. False on a problem.
  bool OpenPath(const std::filesystem::path& path);
  // The same with the path already read.
  bool OpenRead(PathRead read);
  void AskForFolder();
  void AskForArchiveFile();
  void CopyCode();
  // The picture the pane shows, at its own size with its transparency: on the clipboard, or
  // written as a PNG (an earlier file of that name is kept as its backup). False on a problem.
  bool CopyShownPicture();
  bool ExportShownPicture(const std::filesystem::path& file);

  BrowserModel& model() { return *model_; }
  ThumbnailGridView* grid() const { return grid_; }
  PicturePane* pane() const { return pane_; }
  QListWidget* archiveList() const { return archive_list_; }
  QComboBox* tableChooser() const { return table_chooser_; }
  QSplitter* splitter() const { return splitter_; }
  QLineEdit* goToBox() const { return go_to_; }
  QLabel* slotCountLabel() const { return slot_count_; }
  MonsterPane* monsters() const { return monsters_; }
  ItemPane* items() const { return items_; }
  // The switch between the monsters (their archives and table) and the items.
  QTabBar* subjectTabs() const { return subject_tabs_; }
  bool showingItems() const { return model_->archive_set() == ArchiveSet::Items; }
  void ShowItems(bool items);
  // Reads a table that another program changed on disk again (the window's timer calls it).
  void CheckTablesOnDisk();
  const QString& lastProblem() const { return last_problem_; }

  // BrowserView
  void ArchiveListChanged() override;
  void ArchiveEntryChanged(std::size_t row) override;
  void ArchiveShown() override;
  void ThumbnailReady(std::int64_t index) override;
  void PictureReady(std::int64_t index) override;
  void SelectionChanged() override;
  void ScrollTo(std::int64_t index) override;
  void TableChanged() override;

 signals:
  // After a thumbnail reached its cell (for measurements).
  void thumbnailShown(qint64 index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* BuildTopBar();
  QWidget* BuildArchiveColumn();
  void BuildTableChooser();
  void OnTableActivated(int row);
  void OnArchiveRowChosen(int row);
  void ShowArchiveFileMenu(const QPoint& where);
  void OnGoTo();
  void ShowProblem(const QString& text);
  void ShowStatusProblem(const QString& text);
  void ShowSlotCount();
  void ShowSelectedPicture();
  void ShowSelectedCode();
  // A frame of the selection's run, on the run's stage, with its details.
  void ShowFrame(std::int64_t frame);
  void AdvanceAnimation();
  void StepFrames(int step);
  void AskForExportFile();
  void SelectListRow(std::optional<std::size_t> row);
  // The folder and the table; the window's place too once the window manager has placed it.
  void RememberState(bool with_placement = false);

  SettingsStore& settings_;
  std::unique_ptr<BrowserModel> model_;
  QListWidget* archive_list_ = nullptr;
  ThumbnailGridView* grid_ = nullptr;
  PicturePane* pane_ = nullptr;
  QComboBox* table_chooser_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLineEdit* go_to_ = nullptr;
  QLabel* slot_count_ = nullptr;
  MonsterPane* monsters_ = nullptr;
  ItemPane* items_ = nullptr;
  QTabBar* subject_tabs_ = nullptr;
  QLabel* archives_heading_ = nullptr;
  QStackedWidget* tables_ = nullptr;
  QTimer animation_;
  QTimer disk_watch_;
  std::optional<std::int64_t> shown_frame_;  // a frame of the run other than the selection
  QString last_problem_;
  std::optional<QString> start_status_;  // a note from the start, shown once a folder opened
};

}  // namespace pelorin::browser::qt
