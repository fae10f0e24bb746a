// The picture browser's window on Qt: the archive list, the thumbnail grid and the picture pane
// around one BrowserModel. It draws what the model says and forwards what the user does.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "browser/browser_model.h"
#include "browser/remembered_state.h"
#include "browser/qt/picture_pane.h"
#include "browser/qt/thumbnail_grid.h"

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
  void AskForFolder();
  void CopyCode();

  BrowserModel& model() { return *model_; }
  ThumbnailGridView* grid() const { return grid_; }
  PicturePane* pane() const { return pane_; }
  QListWidget* archiveList() const { return archive_list_; }
  QComboBox* tableChooser() const { return table_chooser_; }
  QLineEdit* goToBox() const { return go_to_; }
  MonsterPane* monsters() const { return monsters_; }
  const QString& lastProblem() const { return last_problem_; }

  // BrowserView
  void ArchiveListChanged() override;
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
  void ShowSelectedPicture();
  void AdvanceAnimation();
  void SelectListRow(std::optional<std::size_t> row);
  void RememberState();
  void ApplyPlacement(const WindowPlacement& placement);

  SettingsStore& settings_;
  std::unique_ptr<BrowserModel> model_;
  QListWidget* archive_list_ = nullptr;
  ThumbnailGridView* grid_ = nullptr;
  PicturePane* pane_ = nullptr;
  QComboBox* table_chooser_ = nullptr;
  QLineEdit* go_to_ = nullptr;
  QLabel* slot_count_ = nullptr;
  MonsterPane* monsters_ = nullptr;
  QTimer animation_;
  std::int64_t animation_step_ = 0;
  QString last_problem_;
};

}  // namespace pelorin::browser::qt
