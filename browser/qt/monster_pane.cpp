/*
 * Shows the rows of a monster table through a MonsterSession and lets the user set a monster's
 * code to the picture selected in the window's grid. The constructor ties the filter box,
 * missing-only button, header clicks and row selection to the session. Refresh redraws the list,
 * puts the session's selected row back while refreshing_ silences OnRowChosen, updates hint and
 * count, and ends in PictureSelectionChanged, which fills the wearers label and the buttons. A
 * change goes Propose, disk check, CodeChangeDialog, Apply; reload, undo and disk checks are left
 * to actions_.
 */
#include "browser/qt/monster_pane.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <variant>

#include "browser/qt/clear_button_on_use.h"
#include "browser/qt/code_change_dialog.h"
#include "browser/qt/outcome_boxes.h"
#include "browser/qt/plain_header_view.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kRowHeight = kMonsterIconSide + 6;

}  // namespace

// list_model_ and actions_ take session_ by reference while being built, which works only because
// session_ is declared before them; the member order must stay.
MonsterPane::MonsterPane(BrowserModel& model, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      model_(model),
      settings_(settings),
      list_model_(new MonsterListModel(session_, this)),
      table_label_(new QLabel),
      hint_(new QLabel(Q(texts::kNoMonsterTableHint))),
      open_(new QPushButton(Q(texts::kOpenMonsterTableButton))),
      filter_(new QLineEdit),
      missing_only_(new QPushButton(Q(texts::kMissingOnlyButton))),
      count_(new QLabel),
      list_(new QTableView),
      set_code_(new QPushButton(Q(texts::kSetCodeButton))),
      undo_(new QPushButton(Q(texts::kUndoButton))),
      wearers_(new QLabel),
      actions_(session_, {this, [this](const QString& text) { emit statusMessage(text); },
                          [this] { Refresh(); }, Q(texts::kReloadQuestion),
                          server_tables::TableSubject::Monsters}) {
  auto* heading = new QHBoxLayout;
  heading->addWidget(new QLabel(Q(texts::kMonstersHeading)));
  heading->addWidget(table_label_, 1);
  heading->addWidget(open_, 2);
  filter_->setPlaceholderText(Q(texts::kMonsterFilterPlaceholder));
  EnableClearButtonOnFirstUse(filter_);
  missing_only_->setCheckable(true);
  open_->setToolTip(Q(texts::kOpenMonsterTableTip));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  hint_->setWordWrap(true);

  list_->setHorizontalHeader(new PlainHeaderView(Qt::Horizontal, list_));
  // Setting the model gives the view the selection model that the connection below uses, so that
  // connection must come after this.
  list_->setModel(list_model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setIconSize(QSize(kMonsterIconSide, kMonsterIconSide));
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* columns = list_->horizontalHeader();
  columns->setSectionResizeMode(MonsterListModel::kName, QHeaderView::Stretch);
  columns->resizeSection(MonsterListModel::kPosition, 44);
  columns->resizeSection(MonsterListModel::kCode, 52);
  columns->resizeSection(MonsterListModel::kPicture, 96);
  // A click on a header sorts by that column (again: the other way round).
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(true);
  // Set before the signal is connected, so this first indicator sorts nothing.
  columns->setSortIndicator(MonsterListModel::kPosition, Qt::AscendingOrder);
  connect(columns, &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) {
            // The reset in sort drops the current row and emits currentRowChanged with an invalid
            // index; refreshing_ makes OnRowChosen ignore it so the session keeps its selection,
            // which SelectListRow then shows again.
            refreshing_ = true;
            list_model_->sort(column, order);
            SelectListRow();
            refreshing_ = false;
          });

  // The pane may be narrower than its texts (a small screen, a large scale): the buttons and
  // the table's name give way rather than widen the window.
  for (QWidget* yielding : std::initializer_list<QWidget*>{
           table_label_, open_, missing_only_, count_, set_code_, undo_, hint_, wearers_}) {
    yielding->setSizePolicy(QSizePolicy::Ignored, yielding->sizePolicy().verticalPolicy());
  }
  filter_->setMinimumWidth(40);
  list_->setMinimumWidth(60);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(set_code_, 3);
  buttons->addWidget(undo_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(heading);
  layout->addWidget(filter_);
  auto* shown = new QHBoxLayout;
  shown->addWidget(missing_only_, 3);
  shown->addWidget(count_, 2);
  layout->addLayout(shown);
  layout->addWidget(hint_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  wearers_->setWordWrap(true);
  wearers_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  connect(open_, &QPushButton::clicked, this, &MonsterPane::AskForTable);
  connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.SetFilter(Utf8(text));
    Refresh();
  });
  connect(missing_only_, &QPushButton::toggled, this, [this](bool only) {
    session_.SetMissingOnly(only);
    Refresh();
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { OnRowChosen(current); });
  connect(set_code_, &QPushButton::clicked, this, &MonsterPane::SetCodeOfSelectedMonster);
  connect(undo_, &QPushButton::clicked, this, &MonsterPane::UndoLastChange);

  // CodeTableChanged always refreshes, which draws the first state even when ArchivesChanged did
  // not.
  ArchivesChanged();
  CodeTableChanged();
}

void MonsterPane::Start(const std::optional<std::filesystem::path>& command_line) {
  if (const auto table = StartMonsterTable(command_line, settings_)) OpenTable(*table);
}

bool MonsterPane::OpenTable(const std::filesystem::path& file) {
  const MonsterOutcome outcome = session_.Open(file);
  // Only an opened table is remembered and named, and its filter starts empty; the outcome is
  // shown and the list redrawn either way.
  if (outcome.done) {
    RememberMonsterTable(settings_, file);
    filter_->clear();
    table_label_->setText(QPath(file.filename()));
    table_label_->setToolTip(QPath(file));
  }
  actions_.ShowOutcome(outcome);
  Refresh();
  return outcome.done;
}

void MonsterPane::AskForTable() {
  const std::filesystem::path open = session_.file();
  // Starts in the open table's folder when there is one; a cancelled dialog gives an empty name
  // and opens nothing.
  const QString file = QFileDialog::getOpenFileName(
      this, Q(texts::kChooseMonsterTableTitle),
      open.empty() ? QString() : QPath(open.parent_path()),
      Q(texts::kMonsterTableFileKind) + " (*.DB *.db *.sqlite *.sqlite3);;" +
          Q(texts::kAllFilesKind) + " (*)");
  if (!file.isEmpty()) OpenTable(PathOf(file));
}

void MonsterPane::ReloadTable() { actions_.Reload(); }

void MonsterPane::SetCodeOfSelectedMonster() {
  // Proposes for the picture selected in the grid; a NoProposal holds the reason, shown instead of
  // the dialog.
  const auto proposed = session_.Propose(SelectedPicture(model_));
  if (const NoProposal* reason = std::get_if<NoProposal>(&proposed)) {
    actions_.ShowMessage(Q(texts::NoProposalText(*reason)));
    return;
  }
  // A table the server changed meanwhile is read again before anything is proposed on it.
  if (session_.ChangedOnDisk()) {
    actions_.ShowOutcome(session_.ChangedOnDiskOutcome());
    return;
  }
  const CodeChangeProposal& proposal = std::get<CodeChangeProposal>(proposed);
  std::shared_ptr<const Thumbnail> old_picture;
  // The old picture is fetched only when the monster had one and it is not missing; otherwise the
  // dialog gets null for it. The new picture is always fetched.
  if (proposal.old_picture && !PictureMissing(proposal.old_look)) {
    old_picture = session_.Picture(*proposal.old_picture, 0);
  }
  CodeChangeDialog confirm(proposal, old_picture, session_.Picture(proposal.new_picture, 0),
                           window());
  // Nothing is written unless the dialog is accepted; after the write the list is redrawn.
  if (confirm.exec() != QDialog::Accepted) return;
  actions_.ShowOutcome(session_.Apply(proposal, actions_.OnWait()));
  Refresh();
}

void MonsterPane::UndoLastChange() { actions_.AskAndUndo(); }

void MonsterPane::CheckDisk() { actions_.CheckDisk(); }

void MonsterPane::ArchivesChanged() {
  // Copies the rows so archives that leave every row equal cause no redraw and no reselection.
  const std::vector<MonsterRow> before = session_.rows();
  session_.SetArchives(model_.archives());
  if (session_.rows() != before) Refresh();
}

void MonsterPane::CodeTableChanged() {
  // Takes the table and its name from the window's model, then redraws the list.
  session_.SetCodeTable(model_.table().table, model_.table().name);
  Refresh();
}

void MonsterPane::PictureSelectionChanged() {
  const std::optional<PicturePlace> picture = SelectedPicture(model_);
  // The wearers are listed only with a table open and a picture selected.
  wearers_->setText(session_.is_open() && picture
                        ? Q(texts::UsersOfPictureText(session_.WearersOf(*picture)))
                        : QString());
  UpdateButtons();
}

void MonsterPane::OnRowChosen(const QModelIndex& current) {
  // Signals raised by Refresh or a sort are ignored so they do not change the session's selection.
  if (refreshing_) return;
  const MonsterRow* row = list_model_->RowAt(current.row());
  // A row outside the shown ones, as after a cleared selection, clears the session's selection.
  session_.Select(row ? std::optional<std::int64_t>(row->position) : std::nullopt);
  if (row != nullptr) {
    // The block's first picture in the grid when the Data folder has its slot.
    if (row->picture && row->look != CodeLook::NoArchive && row->look != CodeLook::BeyondSlots) {
      ShowPlace(model_, *row->picture);
    }
    actions_.ShowMessage(Q(texts::ChosenMonsterStatus(*row)));
  }
  UpdateButtons();
}

void MonsterPane::Refresh() {
  // Reset and reselection run with refreshing_ set; the wearers and buttons come last so they see
  // the new rows and selection.
  refreshing_ = true;
  list_model_->Reset();
  SelectListRow();
  refreshing_ = false;
  hint_->setVisible(!session_.is_open());
  count_->setText(session_.is_open() ? Q(texts::ShownCountText(session_.shown().size(),
                                                               session_.rows().size(), "怪物"))
                                     : QString());
  PictureSelectionChanged();
}

void MonsterPane::SelectListRow() {
  // The selected monster's index among the shown rows; none when nothing is selected or the filter
  // hides it.
  const std::optional<std::size_t> row = session_.selected_shown_row();
  if (!row) {
    list_->clearSelection();
    return;
  }
  const QModelIndex index = list_model_->index(static_cast<int>(*row), 0);
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index);
}

void MonsterPane::UpdateButtons() {
  const auto proposed = session_.Propose(SelectedPicture(model_));
  const NoProposal* reason = std::get_if<NoProposal>(&proposed);
  // Set Code is enabled exactly when Propose yields a proposal; its tooltip then tells what it
  // does, or else why not.
  set_code_->setEnabled(reason == nullptr);
  set_code_->setToolTip(reason ? Q(texts::NoProposalText(*reason)) : Q(texts::kSetCodeTip));
  undo_->setEnabled(session_.CanUndo());
  const std::optional<server_tables::FieldChange>& last = session_.undo().last();
  undo_->setToolTip(last ? Q(texts::UndoTip(*last)) : QString());
}

}  // namespace pelorin::browser::qt
