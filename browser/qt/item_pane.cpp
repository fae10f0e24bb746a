/*
 * Shows the rows of an item table through an ItemSession and lets the user set an item's Looks to
 * the picture selected in the window's grid. The constructor builds the widgets and ties the
 * filter box, the missing-only button, header clicks and row selection to the session. Refresh
 * redraws the list, puts the session's selected row back while refreshing_ silences OnRowChosen,
 * updates the hint and count, and ends in PictureSelectionChanged, which redraws the strip and the
 * buttons. A change goes Propose, disk check, LooksChangeDialog, Apply; reload, undo and disk
 * checks are left to actions_.
 */
#include "browser/qt/item_pane.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <variant>

#include "browser/qt/clear_button_on_use.h"
#include "browser/qt/looks_change_dialog.h"
#include "browser/qt/outcome_boxes.h"
#include "browser/qt/plain_header_view.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kRowHeight = kMonsterIconSide + 6;

}  // namespace

// list_model_ and actions_ take session_ by reference while being built; this works only because
// session_ is declared before both in the class, so that member order must stay.
ItemPane::ItemPane(BrowserModel& model, SettingsStore& settings, QWidget* parent)
    : QWidget(parent),
      model_(model),
      settings_(settings),
      list_model_(new ItemListModel(session_, this)),
      table_label_(new QLabel),
      hint_(new QLabel(Q(texts::kNoItemTableHint))),
      open_(new QPushButton(Q(texts::kOpenItemTableButton))),
      filter_(new QLineEdit),
      missing_only_(new QPushButton(Q(texts::kItemsMissingOnlyButton))),
      count_(new QLabel),
      list_(new QTableView),
      set_looks_(new QPushButton(Q(texts::kSetLooksButton))),
      undo_(new QPushButton(Q(texts::kUndoButton))),
      strip_(new ItemPicturesStrip),
      actions_(session_, {this, [this](const QString& text) { emit statusMessage(text); },
                          [this] { Refresh(); }, Q(texts::kItemReloadQuestion),
                          server_tables::TableSubject::Items}) {
  auto* heading = new QHBoxLayout;
  heading->addWidget(new QLabel(Q(texts::kItemsSwitch)));
  heading->addWidget(table_label_, 1);
  heading->addWidget(open_, 2);
  filter_->setPlaceholderText(Q(texts::kItemFilterPlaceholder));
  EnableClearButtonOnFirstUse(filter_);
  missing_only_->setCheckable(true);
  open_->setToolTip(Q(texts::kOpenItemTableTip));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  hint_->setWordWrap(true);

  list_->setHorizontalHeader(new PlainHeaderView(Qt::Horizontal, list_));
  // The model must be set before the selection connection below, since setting it gives the view
  // the selection model that the connection uses.
  list_->setModel(list_model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setIconSize(QSize(kMonsterIconSide, kMonsterIconSide));
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* columns = list_->horizontalHeader();
  columns->setSectionResizeMode(ItemListModel::kName, QHeaderView::Stretch);
  columns->resizeSection(ItemListModel::kPosition, 44);
  columns->resizeSection(ItemListModel::kStdMode, 40);
  columns->resizeSection(ItemListModel::kLooks, 52);
  columns->resizeSection(ItemListModel::kPicture, 72);
  // A click on a header sorts by that column; the picture column keeps the order.
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(true);
  // Set before the signal is connected, so this first indicator does not sort.
  columns->setSortIndicator(ItemListModel::kPosition, Qt::AscendingOrder);
  connect(columns, &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) {
            // The reset inside sort drops the view's current row and emits currentRowChanged with
            // an invalid index; with refreshing_ set, OnRowChosen ignores it instead of clearing
            // the session's selection, and SelectListRow then shows the row again.
            refreshing_ = true;
            list_model_->sort(column, order);
            SelectListRow();
            refreshing_ = false;
          });

  for (QWidget* yielding : std::initializer_list<QWidget*>{table_label_, open_, missing_only_,
                                                           count_, set_looks_, undo_, hint_}) {
    // Ignored horizontally: these widgets shrink below their text's width instead of widening the
    // window, while their vertical policy stays as it was.
    yielding->setSizePolicy(QSizePolicy::Ignored, yielding->sizePolicy().verticalPolicy());
  }
  filter_->setMinimumWidth(40);
  list_->setMinimumWidth(60);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(set_looks_, 3);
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

  connect(open_, &QPushButton::clicked, this, &ItemPane::AskForTable);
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
  connect(set_looks_, &QPushButton::clicked, this, &ItemPane::SetLooksOfSelectedItem);
  connect(undo_, &QPushButton::clicked, this, &ItemPane::UndoLastChange);

  // ArchivesChanged refreshes only when the rows change, so Refresh follows to draw the first
  // state, with the hint shown and the count empty when no table is open.
  ArchivesChanged();
  Refresh();
}

void ItemPane::Start(const std::optional<std::filesystem::path>& command_line) {
  // A table named on the command line wins over the remembered one; with neither, nothing opens.
  if (const auto table = command_line ? command_line : RememberedItemTable(settings_)) {
    OpenTable(*table);
  }
}

bool ItemPane::OpenTable(const std::filesystem::path& file) {
  const ItemOutcome outcome = session_.Open(file);
  // Only an opened table is remembered and named, and its filter starts empty; the outcome is
  // shown and the list redrawn either way.
  if (outcome.done) {
    RememberItemTable(settings_, file);
    filter_->clear();
    table_label_->setText(QPath(file.filename()));
    table_label_->setToolTip(QPath(file));
  }
  actions_.ShowOutcome(outcome);
  Refresh();
  return outcome.done;
}

void ItemPane::AskForTable() {
  // The dialog starts in the open table's folder, or at its default place when none is open; a
  // cancel returns an empty name and nothing opens.
  const std::filesystem::path open = session_.file();
  const QString file = QFileDialog::getOpenFileName(
      this, Q(texts::kChooseItemTableTitle), open.empty() ? QString() : QPath(open.parent_path()),
      Q(texts::kItemTableFileKind) + " (*.DB *.db *.sqlite *.sqlite3);;" + Q(texts::kAllFilesKind) +
          " (*)");
  if (!file.isEmpty()) OpenTable(PathOf(file));
}

void ItemPane::ReloadTable() { actions_.Reload(); }

void ItemPane::SetLooksOfSelectedItem() {
  // Proposes for the Looks selected in the grid; a NoLooksProposal carries the reason, which is
  // shown instead of the dialog.
  const auto proposed = session_.Propose(SelectedLooks(model_));
  if (const NoLooksProposal* reason = std::get_if<NoLooksProposal>(&proposed)) {
    actions_.ShowMessage(Q(texts::NoLooksProposalText(*reason)));
    return;
  }
  // When the table changed on disk since it was read, that outcome is shown and no dialog opens.
  if (session_.ChangedOnDisk()) {
    actions_.ShowOutcome(session_.ChangedOnDiskOutcome());
    return;
  }
  const LooksChangeProposal& proposal = std::get<LooksChangeProposal>(proposed);
  LooksPictures old_pictures;
  LooksPictures new_pictures;
  // Pictures are fetched only for slots whose fact is Picture, and old ones only when the proposal
  // has an old Looks; every other slot stays null.
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    if (proposal.old_looks && proposal.old_pictures[i] == SlotFact::Picture) {
      old_pictures[i] = session_.Picture(kItemArchives[i], *proposal.old_looks, 0);
    }
    if (proposal.new_pictures[i] == SlotFact::Picture) {
      new_pictures[i] = session_.Picture(kItemArchives[i], proposal.new_looks, 0);
    }
  }
  LooksChangeDialog confirm(proposal, old_pictures, new_pictures, window());
  if (confirm.exec() != QDialog::Accepted) return;
  actions_.ShowOutcome(session_.Apply(proposal, actions_.OnWait()));
  Refresh();
}

void ItemPane::UndoLastChange() { actions_.AskAndUndo(); }

void ItemPane::CheckDisk() { actions_.CheckDisk(); }

void ItemPane::ArchivesChanged() {
  // Copies the rows first so a change of archives that leaves every row equal causes no redraw and
  // no reselection.
  const std::vector<ItemRow> before = session_.rows();
  session_.SetArchives(model_.archives());
  if (session_.rows() != before) Refresh();
}

void ItemPane::PictureSelectionChanged() {
  strip_->Show(session_, SelectedLooks(model_));
  UpdateButtons();
}

void ItemPane::OnRowChosen(const QModelIndex& current) {
  // Signals raised by Refresh or a sort are ignored so they do not change the session's selection.
  if (refreshing_) return;
  const ItemRow* row = list_model_->RowAt(current.row());
  // A row outside the shown ones, as after the selection is cleared, clears the session's
  // selection.
  session_.Select(row ? std::optional<std::int64_t>(row->position) : std::nullopt);
  if (row != nullptr) {
    if (row->looks) ShowLooks(model_, *row->looks);
    actions_.ShowMessage(Q(texts::ChosenItemStatus(*row)));
  }
  UpdateButtons();
}

void ItemPane::Refresh() {
  // Reset and reselection run with refreshing_ set; the strip and buttons come last so they see
  // the new rows and selection.
  refreshing_ = true;
  list_model_->Reset();
  SelectListRow();
  refreshing_ = false;
  hint_->setVisible(!session_.is_open());
  count_->setText(session_.is_open() ? Q(texts::ShownCountText(session_.shown().size(),
                                                               session_.rows().size(), "物品"))
                                     : QString());
  PictureSelectionChanged();
}

void ItemPane::SelectListRow() {
  // The selected item's index among the shown rows; none when nothing is selected or the filter
  // hides it, and then the view's selection is cleared.
  const std::optional<std::size_t> row = session_.selected_shown_row();
  if (!row) {
    list_->clearSelection();
    return;
  }
  const QModelIndex index = list_model_->index(static_cast<int>(*row), 0);
  // Column 0 with the Rows flag selects the whole row and makes it current; scrollTo keeps it in
  // view.
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index);
}

void ItemPane::UpdateButtons() {
  const auto proposed = session_.Propose(SelectedLooks(model_));
  const NoLooksProposal* reason = std::get_if<NoLooksProposal>(&proposed);
  // Set Looks is enabled exactly when Propose yields a proposal, and its tooltip then tells what
  // it does, or else why it cannot.
  set_looks_->setEnabled(reason == nullptr);
  set_looks_->setToolTip(reason ? Q(texts::NoLooksProposalText(*reason)) : Q(texts::kSetLooksTip));
  undo_->setEnabled(session_.CanUndo());
  const std::optional<server_tables::FieldChange>& last = session_.undo().last();
  undo_->setToolTip(last ? Q(texts::UndoTip(*last)) : QString());
}

}  // namespace pelorin::browser::qt
