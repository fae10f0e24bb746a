/*
 * PicturesWindow owns the BrowserModel and passes itself to the model. It keeps the archive list,
 * the thumbnail grid, the picture pane and the monster and item panes in step with the model's
 * state. Tasks the model posts are queued onto the window's event loop with invokeMethod. The
 * subject tabs switch the archive set and the table pane together. The animation timer steps
 * through the selected run, with shown_frame_ holding the frame on show, and the disk timer asks
 * both panes to reread their tables while no box is open. The folder, the table and the placement
 * are saved to settings through RememberState.
 */
#include "browser/qt/pictures_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <future>

#include "browser/model/file_replace.h"
#include "browser/pictures/picture_background.h"
#include "browser/pictures/picture_zoom.h"
#include "browser/qt/item_pane.h"
#include "browser/qt/monster_pane.h"
#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/window_placing.h"
#include "browser/tables/item_session.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_table_source.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"

namespace pelorin::browser::qt {
namespace {

// Copy and export messages clear after this time; the other status messages stay until replaced.
constexpr int kStatusMilliseconds = 4000;
// Interval of the table-on-disk check.
constexpr int kDiskWatchMilliseconds = 2000;
constexpr const char* kArchiveFilePatterns =
    " (*.wil *.wix *.wzl *.wzx *.wis *.WIL *.WIX *.WZL *.WZX *.WIS)";
// Role holding the path of a table-file entry in the chooser. Built-in entries carry their name as
// plain item data instead.
constexpr int kTableFileRole = Qt::UserRole + 1;
constexpr QSize kFirstSize(1100, 720);

}  // namespace

PicturesWindow::PicturesWindow(SettingsStore& settings, BrowserOptions options, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
  // The poster queues each task to this window's thread, so work handed over by the model runs on
  // the GUI thread in the order it was posted.
  model_ = std::make_unique<BrowserModel>(
      *this,
      [this](std::function<void()> task) {
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      },
      options);
  setWindowTitle(Q(texts::kWindowTitle));
  setAcceptDrops(true);

  grid_ = new ThumbnailGridView(*model_);
  pane_ = new PicturePane;
  slot_count_ = new QLabel;
  slot_count_->setWordWrap(true);
  monsters_ = new MonsterPane(*model_, settings_);
  connect(monsters_, &MonsterPane::statusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  items_ = new ItemPane(*model_, settings_);
  connect(items_, &ItemPane::statusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  // Monsters are the subject at start, so the item pane's picture strip begins hidden.
  items_->picturesStrip()->hide();

  auto* middle = new QWidget;
  auto* middle_layout = new QVBoxLayout(middle);
  middle_layout->setContentsMargins(0, 0, 0, 0);
  middle_layout->addWidget(grid_, 1);
  middle_layout->addWidget(slot_count_);
  middle_layout->addWidget(monsters_->wearersLabel());
  middle_layout->addWidget(items_->picturesStrip());

  splitter_ = new QSplitter(Qt::Horizontal);
  auto* splitter = splitter_;
  auto* left = new QSplitter(Qt::Vertical);
  // Dragging a divider stops where a pane would be cut: the grid keeps a whole column and the
  // picture pane its code, play and copy controls.
  splitter->setChildrenCollapsible(false);
  left->setChildrenCollapsible(false);
  left->addWidget(BuildArchiveColumn());
  tables_ = new QStackedWidget;
  tables_->addWidget(monsters_);
  tables_->addWidget(items_);
  left->addWidget(tables_);
  // Starting heights of the archive list and the table pane below it.
  left->setSizes({200, 440});
  splitter->addWidget(left);
  splitter->addWidget(middle);
  splitter->addWidget(pane_);
  // Only the grid column takes extra width when the window grows; the archive column and the
  // picture pane keep theirs.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setStretchFactor(2, 0);
  splitter->setSizes({300, 500, 300});

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(BuildTopBar());
  layout->addWidget(splitter, 1);
  setCentralWidget(central);
  statusBar()->showMessage(Q(texts::kDropHint));
  // Each move or resize of the window saves the state together with the placement.
  new PlacementWatcher(*this, [this] { RememberState(true); });

  auto* open_folder = new QAction(this);
  open_folder->setShortcut(QKeySequence::Open);
  connect(open_folder, &QAction::triggered, this, &PicturesWindow::AskForFolder);
  addAction(open_folder);
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  // WindowShortcut lets Ctrl+C copy the code wherever the focus is in the window. eventFilter
  // leaves Ctrl+C to the go-to box while that box has text selected.
  copy->setShortcutContext(Qt::WindowShortcut);
  connect(copy, &QAction::triggered, this, &PicturesWindow::CopyCode);
  addAction(copy);

  connect(grid_, &ThumbnailGridView::copyRequested, this, &PicturesWindow::CopyCode);
  connect(pane_, &PicturePane::copyClicked, this, &PicturesWindow::CopyCode);
  // Stopping drops the frame on show and returns the pane to the selected picture.
  connect(pane_, &PicturePane::playToggled, this, [this](bool playing) {
    if (playing) {
      animation_.start(FrameMilliseconds(pane_->framesPerSecond()));
    } else {
      animation_.stop();
      ShowSelectedPicture();
    }
  });
  connect(pane_, &PicturePane::speedChanged, this, [this](int frames_per_second) {
    animation_.setInterval(FrameMilliseconds(frames_per_second));
  });
  connect(pane_, &PicturePane::stepClicked, this, &PicturesWindow::StepFrames);
  connect(&animation_, &QTimer::timeout, this, &PicturesWindow::AdvanceAnimation);
  connect(pane_, &PicturePane::exportClicked, this, &PicturesWindow::AskForExportFile);
  connect(pane_, &PicturePane::copyPictureClicked, this, &PicturesWindow::CopyShownPicture);
  pane_->SetBackground(LoadPictureBackground(settings_));
  connect(pane_, &PicturePane::backgroundChosen, this,
          [this](PictureBackground background) { SavePictureBackground(settings_, background); });
  // The zoom and the playing speed of the last run, and each new choice kept for the next.
  QComboBox* zoom = pane_->zoomChooser();
  QComboBox* speed = pane_->speedChooser();
  // findData gives -1 when the saved value is not offered, and max(0, …) then falls back to the
  // first entry. Both are restored before the save handlers are connected, so restoring writes
  // nothing back. They still reach the canvas zoom and the timer interval through the handlers
  // connected earlier.
  zoom->setCurrentIndex(std::max(0, zoom->findData(LoadPictureZoom(settings_))));
  speed->setCurrentIndex(std::max(0, speed->findData(LoadFramesPerSecond(settings_))));
  connect(zoom, &QComboBox::currentIndexChanged, this,
          [this, zoom] { SavePictureZoom(settings_, zoom->currentData().toInt()); });
  connect(pane_, &PicturePane::speedChanged, this,
          [this](int frames_per_second) { SaveFramesPerSecond(settings_, frames_per_second); });

  // Tables another program changes (the command line, a server's own tool) are read again,
  // every few seconds, while nothing is open over the window.
  connect(&disk_watch_, &QTimer::timeout, this, &PicturesWindow::CheckTablesOnDisk);
  disk_watch_.start(kDiskWatchMilliseconds);

  // These three calls fill the chooser, the code, the picture pane and the grid from the model
  // before anything is opened. The hint is shown again because SelectionChanged clears the status
  // line.
  TableChanged();
  SelectionChanged();
  ArchiveShown();
  statusBar()->showMessage(Q(texts::kDropHint));
}

PicturesWindow::~PicturesWindow() {
  animation_.stop();
  model_.reset();  // stops the workers while the window can still take their posts
}

QWidget* PicturesWindow::BuildTopBar() {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* open = new QPushButton(Q(texts::kOpenFolderButton));
  connect(open, &QPushButton::clicked, this, &PicturesWindow::AskForFolder);
  auto* open_file = new QPushButton(Q(texts::kOpenArchiveFileButton));
  connect(open_file, &QPushButton::clicked, this, &PicturesWindow::AskForArchiveFile);
  table_chooser_ = new QComboBox;
  BuildTableChooser();
  go_to_ = new QLineEdit;
  go_to_->setPlaceholderText(Q(texts::kGoToPlaceholder));
  go_to_->setMaximumWidth(180);
  go_to_->setToolTip(Q(texts::kGoToPlaceholder));
  auto* go = new QPushButton(Q(texts::kGoToButton));
  connect(go_to_, &QLineEdit::returnPressed, this, &PicturesWindow::OnGoTo);
  // The filter decides who handles Ctrl+C inside the go-to box.
  go_to_->installEventFilter(this);
  go->setToolTip(Q(texts::kGoToPlaceholder));
  connect(go, &QPushButton::clicked, this, &PicturesWindow::OnGoTo);

  row->addWidget(open);
  row->addWidget(open_file);
  row->addSpacing(16);
  row->addWidget(new QLabel(Q(texts::kTableLabel)));
  row->addWidget(table_chooser_);
  row->addSpacing(16);
  row->addWidget(new QLabel(Q(texts::kGoToLabel)));
  row->addWidget(go_to_);
  row->addWidget(go);
  row->addStretch();
  return bar;
}

QWidget* PicturesWindow::BuildArchiveColumn() {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  // 怪物 | 物品 over the archive list: which archives it shows and which table sits below.
  subject_tabs_ = new QTabBar;
  subject_tabs_->addTab(Q(texts::kMonstersSwitch));
  subject_tabs_->addTab(Q(texts::kItemsSwitch));
  subject_tabs_->setExpanding(false);
  subject_tabs_->setDrawBase(false);
  subject_tabs_->setToolTip(Q(texts::kSubjectSwitchTip));
  connect(subject_tabs_, &QTabBar::currentChanged, this, [this](int tab) { ShowItems(tab == 1); });
  // The switch gives way (its tabs scroll) rather than widen the window's narrowest size.
  subject_tabs_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* heading = new QHBoxLayout;
  archives_heading_ = new QLabel(Q(texts::kArchivesHeading));
  heading->addWidget(archives_heading_);
  heading->addSpacing(12);
  heading->addWidget(subject_tabs_, 1);
  layout->addLayout(heading);
  archive_list_ = new QListWidget;
  archive_list_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(archive_list_, 1);
  connect(archive_list_, &QListWidget::currentRowChanged, this,
          &PicturesWindow::OnArchiveRowChosen);
  connect(archive_list_, &QListWidget::customContextMenuRequested, this,
          &PicturesWindow::ShowArchiveFileMenu);
  return column;
}

void PicturesWindow::BuildTableChooser() {
  // Each built-in table gets its display name, its internal name as data and its explanation as a
  // tooltip. The entry added last, for loading from a file, is recognised in OnTableActivated by
  // its position.
  for (const std::string& name : BuiltinTableChoices()) {
    table_chooser_->addItem(Q(texts::TableDisplayName(name)), Q(name));
    table_chooser_->setItemData(table_chooser_->count() - 1, Q(texts::TableExplanation(name)),
                                Qt::ToolTipRole);
  }
  table_chooser_->addItem(Q(texts::kLoadTableFromFile));
  connect(table_chooser_, &QComboBox::activated, this, &PicturesWindow::OnTableActivated);
}

void PicturesWindow::OnTableActivated(int row) {
  // The last entry opens a file dialog instead of choosing a table.
  if (row == table_chooser_->count() - 1) {
    const QString file = QFileDialog::getOpenFileName(
        this, Q(texts::kChooseTableTitle), {},
        Q(texts::kTableFileKind) + " (*.txt);;" + Q(texts::kAllFilesKind) + " (*)");
    if (!file.isEmpty()) {
      if (const std::optional<TableFileError> error = model_->LoadTable(PathOf(file))) {
        ShowProblem(Q(texts::TableFileErrorText(*error)));
      } else {
        statusBar()->clearMessage();
      }
    }
    TableChanged();  // back to the table in use, whatever happened
    return;
  }
  // Entries for table files carry their path under kTableFileRole. After a failed load,
  // TableChanged puts the chooser back on the table actually in use.
  const QVariant file = table_chooser_->itemData(row, kTableFileRole);
  if (file.isValid()) {
    if (const std::optional<TableFileError> error = model_->LoadTable(PathOf(file.toString()))) {
      ShowProblem(Q(texts::TableFileErrorText(*error)));
      TableChanged();
    } else {
      statusBar()->clearMessage();
    }
    return;
  }
  // A built-in choice cannot fail here, and it is saved for the next run right away.
  model_->ChooseBuiltinTable(Utf8(table_chooser_->itemData(row).toString()));
  statusBar()->clearMessage();
  RememberState();
}

void PicturesWindow::Start(const std::optional<std::filesystem::path>& command_line) {
  const RememberedState remembered = LoadRememberedState(settings_);
  const std::optional<std::filesystem::path> path = StartPath(command_line, remembered);
  // Read on another thread while the window is placed and shown, so that the workers decode
  // the first screen's thumbnails before the first frame is drawn.
  std::future<PathRead> reading;
  // The folder is read on another thread while the remembered table loads and the window is placed
  // and shown. reading.get() below then waits for that read.
  if (path) reading = std::async(std::launch::async, ReadPath, *path, model_->archive_set());
  if (remembered.table) model_->ChooseBuiltinTable(*remembered.table);
  if (remembered.table_file) {
    // A remembered table file that fails to load becomes a status message naming the table now in
    // use. It is shown only after opening, so the open's own message does not replace it.
    if (const std::optional<TableFileError> error = model_->LoadTable(*remembered.table_file)) {
      start_status_ = Q(texts::RememberedTableFailedText(*error, model_->table().name));
    }
  }
  PlaceWindow(*this, kFirstSize, remembered.placement);
  if (remembered.placement && remembered.placement->maximized) {
    showMaximized();
  } else {
    show();
  }
  grid_->setFocus();
  if (path) {
    OpenRead(reading.get());
  } else {
    // With nothing to open, the folder dialog is queued so that it runs after the window has been
    // shown.
    QTimer::singleShot(0, this, &PicturesWindow::AskForFolder);
  }
  if (start_status_) statusBar()->showMessage(*start_status_);
}

bool PicturesWindow::OpenPath(const std::filesystem::path& path) {
  return OpenRead(ReadPath(path, model_->archive_set()));
}

bool PicturesWindow::OpenRead(PathRead read) {
  // Playing stops before the model opens, so the timer does not step through a run from the old
  // archive.
  animation_.stop();
  pane_->SetPlaying(false);
  // The path is copied before read is moved into Open.
  const std::filesystem::path path = read.path;
  if (const std::optional<std::string> problem = model_->Open(std::move(read))) {
    ShowProblem(Q(*problem));
    return false;
  }
  statusBar()->showMessage(Q(texts::OpenedText(path, model_->opened_path())));
  RememberState();
  return true;
}

void PicturesWindow::AskForFolder() {
  // The dialog starts at what is open now, or at its own default when nothing is open.
  const QString start = model_->opened_path().empty() ? QString() : QPath(model_->opened_path());
  const QString folder =
      QFileDialog::getExistingDirectory(this, Q(texts::kChooseFolderTitle), start);
  if (!folder.isEmpty()) {
    OpenPath(PathOf(folder));
  } else if (model_->opened_path().empty()) {
    statusBar()->showMessage(Q(texts::kNoFolderOpen));
  }
}

void PicturesWindow::AskForArchiveFile() {
  const QString start = model_->opened_path().empty() ? QString() : QPath(model_->opened_path());
  const QString file = QFileDialog::getOpenFileName(
      this, Q(texts::kChooseArchiveFileTitle), start,
      Q(texts::kArchiveFileKind) + kArchiveFilePatterns + ";;" + Q(texts::kAllFilesKind) + " (*)");
  if (!file.isEmpty()) OpenPath(PathOf(file));
}

bool PicturesWindow::CopyShownPicture() {
  const QImage image = ImageOf(pane_->canvas()->picture());
  if (image.isNull()) return false;
  // copy() gives the clipboard its own pixels instead of the thumbnail's shared buffer.
  QGuiApplication::clipboard()->setImage(image.copy());
  // The index named is the frame on show while playing, otherwise the selection, or 0 when there
  // is neither.
  const std::int64_t index = shown_frame_ ? *shown_frame_ : model_->selection().value_or(0);
  statusBar()->showMessage(Q(texts::PictureCopiedText(index)), kStatusMilliseconds);
  return true;
}

bool PicturesWindow::ExportShownPicture(const std::filesystem::path& file) {
  const QImage image = ImageOf(pane_->canvas()->picture());
  if (image.isNull()) return false;
  // The PNG is first encoded into memory and then written through ReplaceFileKeepingBackup. A
  // failure at either step is reported in a box, and the function returns false.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  std::optional<std::string> problem;
  if (!image.save(&buffer, "PNG")) {
    problem = texts::WriteFailedText(PathToUtf8(file), texts::kCannotEncodePng);
  } else {
    problem = ReplaceFileKeepingBackup(
        file, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                        static_cast<std::size_t>(png.size())));
  }
  if (problem) {
    ShowProblem(Q(*problem));
    return false;
  }
  statusBar()->showMessage(Q(texts::ExportedText(PathToUtf8(file))), kStatusMilliseconds);
  return true;
}

void PicturesWindow::AskForExportFile() {
  if (ImageOf(pane_->canvas()->picture()).isNull()) return;
  const std::optional<std::size_t> row = model_->current_row();
  const std::string archive = row ? model_->archives()[*row].name : std::string();
  const std::int64_t index = shown_frame_ ? *shown_frame_ : model_->selection().value_or(0);
  std::filesystem::path folder = model_->opened_path();
  // The opened path may be a single archive file; in that case the suggested name goes beside it,
  // in its folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder)) folder = folder.parent_path();
  const QString suggested = QPath(folder / PathFromUtf8(texts::ExportFileName(archive, index)));
  const QString file = QFileDialog::getSaveFileName(this, Q(texts::kExportTitle), suggested,
                                                    Q(texts::kPngFileKind) + " (*.png)");
  if (!file.isEmpty()) ExportShownPicture(PathOf(file));
}

void PicturesWindow::CheckTablesOnDisk() {
  // The check is skipped while any modal dialog or either pane's message box is open, so a table
  // is not reread underneath an open question.
  if (QApplication::activeModalWidget() != nullptr || monsters_->messageBox() != nullptr ||
      items_->messageBox() != nullptr) {
    return;
  }
  monsters_->CheckDisk();
  items_->CheckDisk();
}

void PicturesWindow::ShowItems(bool items) {
  if (subject_tabs_->currentIndex() != (items ? 1 : 0)) {
    subject_tabs_->setCurrentIndex(items ? 1 : 0);  // comes back here through the signal
    return;
  }
  // Choosing the subject already shown changes nothing.
  if (showingItems() == items) return;
  animation_.stop();
  pane_->SetPlaying(false);
  // A failed switch of the archive set is reported, but the table pane, the heading and the labels
  // still switch to the chosen subject.
  if (const std::optional<std::string> problem =
          model_->SetArchiveSet(items ? ArchiveSet::Items : ArchiveSet::Monsters)) {
    ShowProblem(Q(*problem));
  }
  tables_->setCurrentWidget(items ? static_cast<QWidget*>(items_) : monsters_);
  archives_heading_->setText(Q(items ? texts::kItemArchivesHeading : texts::kArchivesHeading));
  // The code table reads monster codes only; an item's Looks is the picture's index.
  table_chooser_->setEnabled(!items);
  monsters_->wearersLabel()->setVisible(!items);
  items_->picturesStrip()->setVisible(items);
  ShowSelectedCode();
  items_->PictureSelectionChanged();
}

void PicturesWindow::CopyCode() {
  std::string text;
  // Items copy the Looks number and monsters copy the code text. When the current subject has
  // neither, nothing is copied and no status is shown.
  const std::optional<std::int64_t> looks = SelectedLooks(*model_);
  const std::optional<SelectionCode> code = model_->selected_code();
  if (showingItems() && looks) {
    text = std::to_string(*looks);
  } else if (!showingItems() && code) {
    text = CodeText(code->code);
  } else {
    return;
  }
  QGuiApplication::clipboard()->setText(Q(text));
  statusBar()->showMessage(Q(std::string(texts::kCopiedStatus) + text), kStatusMilliseconds);
}

void PicturesWindow::ShowProblem(const QString& text) {
  // The text is kept in last_problem_ and shown both on the status line and in a box that does not
  // block the window and deletes itself when closed.
  last_problem_ = text;
  statusBar()->showMessage(text);
  auto* box =
      new QMessageBox(QMessageBox::Warning, Q(texts::kProblemTitle), text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// For problems that come from typing or clicking: the status line only, with no box.
void PicturesWindow::ShowStatusProblem(const QString& text) {
  last_problem_ = text;
  statusBar()->showMessage(text);
}

void PicturesWindow::OnGoTo() {
  // A failed go-to is reported only on the status line, so the box keeps the focus for the next
  // try.
  if (const std::optional<GoToFailure> problem = model_->GoTo(Utf8(go_to_->text()))) {
    ShowStatusProblem(Q(texts::GoToProblemText(*problem)));
    return;
  }
  statusBar()->clearMessage();
  // The box keeps the focus, its text unselected: the next place is a small edit away, and
  // Ctrl+C copies the code of the picture gone to.
  go_to_->deselect();
  go_to_->end(false);
}

void PicturesWindow::OnArchiveRowChosen(int row) {
  // Ignores -1 (a cleared list), the no-archives note (whose row lies beyond the archives) and the
  // row that is already current.
  if (row < 0 || static_cast<std::size_t>(row) >= model_->archives().size() ||
      static_cast<std::size_t>(row) == model_->current_row()) {
    return;
  }
  if (const std::optional<std::string> problem =
          model_->ChooseArchive(static_cast<std::size_t>(row))) {
    ShowStatusProblem(Q(*problem));
    SelectListRow(model_->current_row());
    // A click selects its row after reporting it: the row shown is selected again once the
    // click is over.
    QTimer::singleShot(0, this, [this] { SelectListRow(model_->current_row()); });
  }
}

void PicturesWindow::ShowArchiveFileMenu(const QPoint& where) {
  // A click on empty space finds no item, so row is -1 and no menu appears.
  const int row = archive_list_->row(archive_list_->itemAt(where));
  if (row < 0) return;
  const ArchiveListEntry& entry = model_->archives()[static_cast<std::size_t>(row)];
  // The menu appears only for archives with two or more picture files. Each action chooses this
  // archive with picture file i.
  if (entry.picture_files.size() < 2) return;
  QMenu menu(this);
  for (std::size_t i = 0; i < entry.picture_files.size(); ++i) {
    QAction* use = menu.addAction(Q(std::string(texts::kUseFilePrefix)) +
                                  QPath(entry.picture_files[i].filename()));
    connect(use, &QAction::triggered, this, [this, row, i] {
      if (const auto problem = model_->ChooseArchive(static_cast<std::size_t>(row), i)) {
        ShowProblem(Q(*problem));
      }
    });
  }
  // exec blocks until the menu closes, so the menu on the stack outlives its actions; row and i
  // are captured by value.
  menu.exec(archive_list_->viewport()->mapToGlobal(where));
}

void PicturesWindow::SelectListRow(std::optional<std::size_t> row) {
  // Blocking currentRowChanged keeps this programmatic selection from reaching OnArchiveRowChosen
  // and choosing the archive again.
  const QSignalBlocker quiet(archive_list_);
  archive_list_->setCurrentRow(row ? static_cast<int>(*row) : -1);
  // With no row, the selection is cleared too, so no item stays highlighted.
  if (!row) archive_list_->clearSelection();
}

void PicturesWindow::ArchiveListChanged() {
  // The list is rebuilt with its signals blocked, so clearing and refilling it does not report row
  // changes.
  const QSignalBlocker quiet(archive_list_);
  archive_list_->clear();
  for (const ArchiveListEntry& entry : model_->archives()) {
    auto* item = new QListWidgetItem(Q(texts::ArchiveLine(entry)), archive_list_);
    item->setToolTip(Q(texts::ArchiveDetails(entry)));
    // Unreadable archives are drawn in the disabled text colour but can still be chosen.
    if (!entry.readable()) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  }
  // The note appears only when something has been opened but no archives were found in it.
  if (model_->archives().empty() && !model_->opened_path().empty()) {
    auto* none = new QListWidgetItem(Q(texts::kNoArchives), archive_list_);
    none->setFlags(Qt::NoItemFlags);  // a note, not an archive to choose
  }
  SelectListRow(model_->current_row());
  if (monsters_) monsters_->ArchivesChanged();
  if (items_) items_->ArchivesChanged();
}

void PicturesWindow::ArchiveEntryChanged(std::size_t row) {
  QListWidgetItem* item = archive_list_->item(static_cast<int>(row));
  // The row is checked against both the model and the list, so an update for a row that no longer
  // exists does nothing.
  if (row >= model_->archives().size() || item == nullptr) return;
  const ArchiveListEntry& entry = model_->archives()[row];
  item->setText(Q(texts::ArchiveLine(entry)));
  item->setToolTip(Q(texts::ArchiveDetails(entry)));
  // Only the current archive's change touches the slot count line.
  if (model_->current_row() == row) ShowSlotCount();
}

void PicturesWindow::ShowSlotCount() {
  const std::optional<std::size_t> row = model_->current_row();
  // Three cases: an archive is shown (its slot count and census), nothing is open (the hint), or
  // something is open with no archive chosen (empty).
  if (model_->current_archive() && row) {
    slot_count_->setText(
        Q(texts::SlotCount(model_->slot_count(), model_->archives()[*row].census)));
  } else if (model_->opened_path().empty()) {
    slot_count_->setText(Q(texts::kNoFolderOpen));
  } else {
    slot_count_->clear();
  }
}

void PicturesWindow::ArchiveShown() {
  animation_.stop();
  pane_->SetPlaying(false);
  // The grid is reset to the new archive's slot count and scrolled back to the top.
  grid_->listModel()->Reset(model_->slot_count());
  grid_->scrollToTop();
  const std::optional<std::size_t> row = model_->current_row();
  setWindowTitle(Q(texts::WindowTitle(
      row ? std::optional<std::string_view>(model_->archives()[*row].name) : std::nullopt)));
  ShowSlotCount();
  SelectListRow(model_->current_row());
  // Ask for the first screen's thumbnails now, so the workers decode while the window paints;
  // again once the grid has laid out its cells.
  grid_->ReportVisibleCells();
  QTimer::singleShot(0, grid_, [this] { grid_->ReportVisibleCells(); });
}

void PicturesWindow::ThumbnailReady(std::int64_t index) {
  // Only the ready cell is redrawn, and thumbnailShown reports it.
  grid_->listModel()->CellChanged(index);
  emit thumbnailShown(index);
}

void PicturesWindow::PictureReady(std::int64_t index) {
  // A decoded picture is shown only if it is the frame on show while playing, or the selection
  // when no frame is held.
  if (shown_frame_ == index || (!shown_frame_ && model_->selection() == index)) ShowFrame(index);
}

void PicturesWindow::SelectionChanged() {
  statusBar()->clearMessage();  // what it said was about the state before
  ShowSelectedPicture();
  ShowSelectedCode();
  // Play and the step buttons are enabled only for a run of more than one frame.
  pane_->EnablePlaying(model_->AnimationFrames().size() > 1);
  // The grid is repainted so that its highlight follows the new selection.
  grid_->viewport()->update();
  if (monsters_) monsters_->PictureSelectionChanged();
  if (items_) items_->PictureSelectionChanged();
}

void PicturesWindow::ShowSelectedCode() {
  const std::optional<std::int64_t> selection = model_->selection();
  if (showingItems()) {
    // An item's Looks is the picture's index in the item archives.
    const std::optional<std::int64_t> looks = SelectedLooks(*model_);
    pane_->ShowCode(looks ? QString::number(*looks) : QString(), Q(texts::kLooksCaption),
                    looks || !selection ? QString() : Q(texts::kNoLooksReason));
    return;
  }
  const std::optional<SelectionCode> code = model_->selected_code();
  const QString caption = Q(texts::CodeCaption(model_->table()));
  if (code) {
    // The block line names the archive number, the frame, and the block range from first to end.
    pane_->ShowCode(Q(CodeText(code->code)), caption,
                    Q(texts::BlockDetails(model_->current_archive_number(), code->frame,
                                          code->block.first, code->block.end)));
  } else {
    // Without a code, the reason is given only when a picture is selected; the caption always
    // names the table.
    pane_->ShowCode({}, caption, selection ? Q(texts::kNoCodeReason) : QString());
  }
}

void PicturesWindow::ShowSelectedPicture() {
  // Clearing shown_frame_ ends any frame override. The selection is placed on the run's
  // play_stage, the same stage its frames use.
  shown_frame_.reset();
  const std::optional<std::int64_t> selection = model_->selection();
  pane_->ShowPicture(selection ? model_->FullPicture(*selection) : nullptr, model_->play_stage());
  pane_->ShowDetails(selection && model_->selected_header()
                         ? Q(texts::PictureDetails(*selection, *model_->selected_header()))
                         : Q(texts::kNothingSelected));
}

void PicturesWindow::ShowFrame(std::int64_t frame) {
  // With no frame held, the selection is shown instead.
  if (!shown_frame_) {
    ShowSelectedPicture();
    return;
  }
  const std::shared_ptr<const Thumbnail> picture = model_->FullPicture(frame);
  pane_->ShowPicture(picture, model_->play_stage());
  // For a decoded frame, a header is rebuilt from the thumbnail's full size and offsets, so its
  // details read like a selection's, followed by its place in the run. A frame not yet decoded
  // keeps the previous details.
  if (picture && picture->state == archive::SlotState::Picture) {
    const archive::SlotHeader header{archive::SlotState::Picture,
                                     picture->full_width,
                                     picture->full_height,
                                     picture->x,
                                     picture->y,
                                     {}};
    pane_->ShowDetails(Q(texts::PictureDetails(frame, header) + "　" +
                         texts::RunFrameText(frame, model_->AnimationFrames())));
  }
}

void PicturesWindow::AdvanceAnimation() {
  const IndexRange run = model_->AnimationFrames();
  // A run of one frame or none has nothing to animate.
  if (run.size() < 2) return;
  // The starting point is the frame on show, otherwise the selection, otherwise the run's first
  // frame.
  const std::int64_t current = shown_frame_.value_or(model_->selection().value_or(run.first));
  // A frame still decoding holds the animation until it arrives.
  if (!model_->FullPicture(current)) return;
  // StepFrame gives the frame one step on within the run, and that frame becomes the one on show.
  shown_frame_ = StepFrame(run, current, 1);
  ShowFrame(*shown_frame_);
}

void PicturesWindow::StepFrames(int step) {
  const IndexRange run = model_->AnimationFrames();
  if (run.empty()) return;
  const std::int64_t current = shown_frame_.value_or(model_->selection().value_or(run.first));
  // If playing, unchecking play emits playToggled(false); its handler stops the timer and shows
  // the selection before the step is selected.
  pane_->SetPlaying(false);
  // The step selects that picture: its details, code and grid cell follow; the run and its
  // stage stay the same, so the picture does not move in the pane.
  model_->Select(StepFrame(run, current, step));
}

void PicturesWindow::ScrollTo(std::int64_t index) { grid_->ScrollToSlot(index); }

void PicturesWindow::TableChanged() {
  const TableChoice& table = model_->table();
  int row = -1;
  // A file table matches the entry with the same path. Otherwise a new entry is inserted just
  // before the load entry, with the path as its data and tooltip. For example, with three
  // built-ins and the load entry (count 4), the new entry takes index 3 and the load entry moves
  // to 4.
  if (table.file) {
    const QString file = QPath(*table.file);
    for (int i = 0; i < table_chooser_->count(); ++i) {
      if (table_chooser_->itemData(i, kTableFileRole).toString() == file) row = i;
    }
    if (row < 0) {
      row = table_chooser_->count() - 1;
      table_chooser_->insertItem(row, Q(table.name));
      table_chooser_->setItemData(row, file, kTableFileRole);
      table_chooser_->setItemData(row, file, Qt::ToolTipRole);
    }
  } else {
    // A built-in table is found by its name in the item data.
    row = table_chooser_->findData(Q(table.name));
  }
  // The chooser is set without emitting signals, because this only mirrors the model's table.
  const QSignalBlocker quiet(table_chooser_);
  table_chooser_->setCurrentIndex(row);
  // The closed chooser explains the table in use too.
  table_chooser_->setToolTip(table_chooser_->itemData(row, Qt::ToolTipRole).toString());
  ShowSelectedCode();  // the caption names the table even when no picture is selected
  if (monsters_) monsters_->CodeTableChanged();
}

void PicturesWindow::RememberState(bool with_placement) {
  RememberedState state;
  if (!model_->opened_path().empty()) state.last_folder = model_->opened_path();
  // A built-in table is saved by name and a file table by path. table_file is empty for built-ins,
  // so exactly one of the two is set.
  if (!model_->table().file) state.table = model_->table().name;
  state.table_file = model_->table().file;
  // The placement is saved only when asked for, by the placement watcher and on close.
  if (with_placement) state.placement = CurrentPlacement(*this);
  SaveRememberedState(settings_, state);
}

bool PicturesWindow::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+C in the go-to box copies what is selected there; with nothing selected, the window's
  // own Ctrl+C (the code) runs.
  if (watched == go_to_ && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !go_to_->hasSelectedText()) {
    // Swallowing the override keeps the line edit from claiming Ctrl+C, so the window's shortcut
    // copies the code instead.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void PicturesWindow::closeEvent(QCloseEvent* event) {
  // The state, with the window's placement, is saved before the window closes.
  RememberState(true);
  QMainWindow::closeEvent(event);
}

void PicturesWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  // A drag is accepted only when its first URL is a local file; the drop uses only that first URL.
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void PicturesWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  const std::filesystem::path dropped = PathOf(urls.front().toLocalFile());
  // A table file goes to the pane of the subject now shown, and anything else is opened as a
  // folder or an archive.
  if (IsMonsterTableDrop(dropped)) {
    if (showingItems()) {
      items_->OpenTable(dropped);
    } else {
      monsters_->OpenTable(dropped);
    }
    return;
  }
  OpenPath(dropped);
}

}  // namespace pelorin::browser::qt
