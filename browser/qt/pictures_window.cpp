#include "browser/qt/pictures_window.h"

#include <QAction>
#include <QApplication>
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
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "browser/monster_table_source.h"
#include "browser/qt/monster_pane.h"
#include "browser/qt/qt_convert.h"
#include "browser/texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kAnimationMilliseconds = 150;
constexpr int kStatusMilliseconds = 4000;
constexpr int kTableFileRole = Qt::UserRole + 1;

}  // namespace

PicturesWindow::PicturesWindow(SettingsStore& settings, BrowserOptions options, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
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
  monsters_ = new MonsterPane(*model_, settings_);
  connect(monsters_, &MonsterPane::statusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });

  auto* middle = new QWidget;
  auto* middle_layout = new QVBoxLayout(middle);
  middle_layout->setContentsMargins(0, 0, 0, 0);
  middle_layout->addWidget(grid_, 1);
  middle_layout->addWidget(slot_count_);
  middle_layout->addWidget(monsters_->wearersLabel());

  auto* splitter = new QSplitter(Qt::Horizontal);
  auto* left = new QSplitter(Qt::Vertical);
  left->addWidget(BuildArchiveColumn());
  left->addWidget(monsters_);
  left->setSizes({200, 440});
  splitter->addWidget(left);
  splitter->addWidget(middle);
  splitter->addWidget(pane_);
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
  resize(1100, 720);

  auto* open_folder = new QAction(this);
  open_folder->setShortcut(QKeySequence::Open);
  connect(open_folder, &QAction::triggered, this, &PicturesWindow::AskForFolder);
  addAction(open_folder);
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  connect(copy, &QAction::triggered, this, &PicturesWindow::CopyCode);
  addAction(copy);

  connect(grid_, &ThumbnailGridView::copyRequested, this, &PicturesWindow::CopyCode);
  connect(pane_, &PicturePane::copyClicked, this, &PicturesWindow::CopyCode);
  connect(pane_, &PicturePane::playToggled, this, [this](bool playing) {
    animation_step_ = 0;
    if (playing) {
      animation_.start(kAnimationMilliseconds);
    } else {
      animation_.stop();
      ShowSelectedPicture();
    }
  });
  connect(&animation_, &QTimer::timeout, this, &PicturesWindow::AdvanceAnimation);

  TableChanged();
  SelectionChanged();
  ArchiveShown();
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
  table_chooser_ = new QComboBox;
  BuildTableChooser();
  go_to_ = new QLineEdit;
  go_to_->setPlaceholderText(Q(texts::kGoToPlaceholder));
  go_to_->setMaximumWidth(180);
  auto* go = new QPushButton(Q(texts::kGoToButton));
  connect(go_to_, &QLineEdit::returnPressed, this, &PicturesWindow::OnGoTo);
  connect(go, &QPushButton::clicked, this, &PicturesWindow::OnGoTo);

  row->addWidget(open);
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
  layout->addWidget(new QLabel(Q(texts::kArchivesHeading)));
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
  for (const std::string& name : BuiltinTableChoices()) table_chooser_->addItem(Q(name), Q(name));
  table_chooser_->addItem(Q(texts::kLoadTableFromFile));
  connect(table_chooser_, &QComboBox::activated, this, &PicturesWindow::OnTableActivated);
}

void PicturesWindow::OnTableActivated(int row) {
  if (row == table_chooser_->count() - 1) {
    const QString file = QFileDialog::getOpenFileName(this, Q(texts::kChooseTableTitle), {},
                                                      Q(texts::kTableFileKind) + " (*.txt);;" + Q(texts::kAllFilesKind) + " (*)");
    if (!file.isEmpty()) {
      if (const std::optional<TableFileError> error = model_->LoadTable(PathOf(file))) {
        ShowProblem(Q(texts::TableFileErrorText(*error)));
      }
    }
    TableChanged();  // back to the table in use, whatever happened
    return;
  }
  const QVariant file = table_chooser_->itemData(row, kTableFileRole);
  if (file.isValid()) {
    if (const std::optional<TableFileError> error = model_->LoadTable(PathOf(file.toString()))) {
      ShowProblem(Q(texts::TableFileErrorText(*error)));
      TableChanged();
    }
    return;
  }
  model_->ChooseBuiltinTable(Utf8(table_chooser_->itemData(row).toString()));
  RememberState();
}

void PicturesWindow::Start(const std::optional<std::filesystem::path>& command_line) {
  const RememberedState remembered = LoadRememberedState(settings_);
  if (remembered.table) model_->ChooseBuiltinTable(*remembered.table);
  if (remembered.placement) ApplyPlacement(*remembered.placement);
  if (remembered.placement && remembered.placement->maximized) {
    showMaximized();
  } else {
    show();
  }
  grid_->setFocus();
  if (const std::optional<std::filesystem::path> path = StartPath(command_line, remembered)) {
    OpenPath(*path);
  } else {
    QTimer::singleShot(0, this, &PicturesWindow::AskForFolder);
  }
}

bool PicturesWindow::OpenPath(const std::filesystem::path& path) {
  animation_.stop();
  pane_->SetPlaying(false);
  if (const std::optional<std::string> problem = model_->Open(path)) {
    ShowProblem(Q(*problem));
    return false;
  }
  statusBar()->showMessage(QPath(path));
  RememberState();
  return true;
}

void PicturesWindow::AskForFolder() {
  const QString start = model_->opened_path().empty() ? QString() : QPath(model_->opened_path());
  const QString folder =
      QFileDialog::getExistingDirectory(this, Q(texts::kChooseFolderTitle), start);
  if (!folder.isEmpty()) OpenPath(PathOf(folder));
}

void PicturesWindow::CopyCode() {
  const std::optional<SelectionCode> code = model_->selected_code();
  if (!code) return;
  const std::string text = CodeText(code->code);
  QGuiApplication::clipboard()->setText(Q(text));
  statusBar()->showMessage(Q(std::string(texts::kCopiedStatus) + text), kStatusMilliseconds);
}

void PicturesWindow::ShowProblem(const QString& text) {
  last_problem_ = text;
  statusBar()->showMessage(text);
  auto* box = new QMessageBox(QMessageBox::Warning, Q(texts::kProblemTitle), text,
                              QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void PicturesWindow::OnGoTo() {
  if (const std::optional<GoToProblem> problem = model_->GoTo(Utf8(go_to_->text()))) {
    last_problem_ = Q(texts::GoToProblemText(*problem));
    statusBar()->showMessage(last_problem_, kStatusMilliseconds);
    return;
  }
  grid_->setFocus();
}

void PicturesWindow::OnArchiveRowChosen(int row) {
  if (row < 0 || static_cast<std::size_t>(row) == model_->current_row()) return;
  if (const std::optional<std::string> problem = model_->ChooseArchive(static_cast<std::size_t>(row))) {
    ShowProblem(Q(*problem));
    SelectListRow(model_->current_row());
  }
}

void PicturesWindow::ShowArchiveFileMenu(const QPoint& where) {
  const int row = archive_list_->row(archive_list_->itemAt(where));
  if (row < 0) return;
  const ArchiveListEntry& entry = model_->archives()[static_cast<std::size_t>(row)];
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
  menu.exec(archive_list_->viewport()->mapToGlobal(where));
}

void PicturesWindow::SelectListRow(std::optional<std::size_t> row) {
  const QSignalBlocker quiet(archive_list_);
  archive_list_->setCurrentRow(row ? static_cast<int>(*row) : -1);
}

void PicturesWindow::ArchiveListChanged() {
  const QSignalBlocker quiet(archive_list_);
  archive_list_->clear();
  for (const ArchiveListEntry& entry : model_->archives()) {
    auto* item = new QListWidgetItem(Q(texts::ArchiveLine(entry)), archive_list_);
    item->setToolTip(Q(texts::ArchiveDetails(entry)));
    if (!entry.readable()) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  }
  if (model_->archives().empty() && !model_->opened_path().empty()) {
    new QListWidgetItem(Q(texts::kNoArchives), archive_list_);
  }
  SelectListRow(model_->current_row());
  if (monsters_) monsters_->ArchivesChanged();
}

void PicturesWindow::ArchiveShown() {
  animation_.stop();
  pane_->SetPlaying(false);
  grid_->listModel()->Reset(model_->slot_count());
  grid_->scrollToTop();
  slot_count_->setText(model_->current_archive() ? Q(texts::SlotCount(model_->slot_count())) : QString());
  SelectListRow(model_->current_row());
  // Ask for the first screen's thumbnails now, so the workers decode while the window paints;
  // again once the grid has laid out its cells.
  grid_->ReportVisibleCells();
  QTimer::singleShot(0, grid_, [this] { grid_->ReportVisibleCells(); });
}

void PicturesWindow::ThumbnailReady(std::int64_t index) {
  grid_->listModel()->CellChanged(index);
  emit thumbnailShown(index);
}

void PicturesWindow::PictureReady(std::int64_t index) {
  if (!animation_.isActive() && model_->selection() == index) ShowSelectedPicture();
}

void PicturesWindow::SelectionChanged() {
  animation_step_ = 0;
  ShowSelectedPicture();
  const std::optional<std::int64_t> selection = model_->selection();
  pane_->ShowDetails(selection && model_->selected_header()
                         ? Q(texts::PictureDetails(*selection, *model_->selected_header()))
                         : Q(texts::kNothingSelected));
  const std::optional<SelectionCode> code = model_->selected_code();
  const QString caption = Q(texts::CodeCaption(model_->table().name));
  if (code) {
    pane_->ShowCode(Q(CodeText(code->code)), caption,
                    Q(texts::BlockDetails(model_->current_archive_number(), code->frame,
                                          code->block.first, code->block.end)));
  } else {
    pane_->ShowCode({}, caption, selection ? Q(texts::kNoCodeReason) : QString());
    pane_->SetPlaying(false);
  }
  grid_->viewport()->update();
  if (monsters_) monsters_->PictureSelectionChanged();
}

void PicturesWindow::ShowSelectedPicture() {
  const std::optional<std::int64_t> selection = model_->selection();
  pane_->ShowPicture(selection ? model_->FullPicture(*selection) : nullptr);
}

void PicturesWindow::AdvanceAnimation() {
  const IndexRange frames = model_->AnimationFrames();
  if (frames.empty()) return;
  // The next frame that has a picture; frames still decoding are passed over this round.
  for (std::int64_t tried = 0; tried < frames.size(); ++tried) {
    const std::int64_t frame = frames.first + (animation_step_++ % frames.size());
    const std::shared_ptr<const Thumbnail> picture = model_->FullPicture(frame);
    if (picture && picture->state == archive::SlotState::Picture) {
      pane_->ShowPicture(picture);
      pane_->ShowDetails(Q(texts::PictureDetails(
          frame, {archive::SlotState::Picture, picture->full_width, picture->full_height,
                  picture->x, picture->y, {}})));
      return;
    }
  }
}

void PicturesWindow::ScrollTo(std::int64_t index) { grid_->ScrollToSlot(index); }

void PicturesWindow::TableChanged() {
  const TableChoice& table = model_->table();
  int row = -1;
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
    row = table_chooser_->findData(Q(table.name));
  }
  const QSignalBlocker quiet(table_chooser_);
  table_chooser_->setCurrentIndex(row);
  if (monsters_) monsters_->CodeTableChanged();
}

void PicturesWindow::RememberState() {
  RememberedState state;
  if (!model_->opened_path().empty()) state.last_folder = model_->opened_path();
  if (!model_->table().file) state.table = model_->table().name;
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  if (normal.width() > 0 && normal.height() > 0 && isVisible()) {
    state.placement = WindowPlacement{normal.x(), normal.y(), normal.width(), normal.height(),
                                      isMaximized()};
  }
  SaveRememberedState(settings_, state);
}

void PicturesWindow::ApplyPlacement(const WindowPlacement& placement) {
  const QRect wanted(placement.x, placement.y, placement.width, placement.height);
  resize(wanted.size());
  // Only where a screen still shows the window's middle: a screen may have gone since.
  if (QGuiApplication::screenAt(wanted.center())) setGeometry(wanted);
}

void PicturesWindow::closeEvent(QCloseEvent* event) {
  RememberState();
  QMainWindow::closeEvent(event);
}

void PicturesWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void PicturesWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  const std::filesystem::path dropped = PathOf(urls.front().toLocalFile());
  if (IsMonsterTableDrop(dropped)) {
    monsters_->OpenTable(dropped);
    return;
  }
  OpenPath(dropped);
}

}  // namespace pelorin::browser::qt
