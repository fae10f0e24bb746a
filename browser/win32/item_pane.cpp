/*
 * Hosts the item table's controls in one child window and keeps an ItemPicturesStrip as a sibling
 * under the same parent. Create builds both, hidden, and Attach hands over the model and settings
 * that most handlers read. User actions arrive through OnCommand and OnNotify, go into the
 * ItemSession, and most end in Refresh. Refresh refills the list, then redraws the strip and
 * updates the buttons through PictureSelectionChanged. refreshing_ stops list refills from reading
 * as a row chosen. writing_ is handed to WriteRunning in the change and undo handlers, and
 * KeepUpWithDisk does nothing while it is set.
 */
#include "browser/win32/item_pane.h"

#include <variant>

#include "browser/state/path_text.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "browser/win32/control_text.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/item_control_ids.h"
#include "browser/win32/item_list_view.h"
#include "browser/win32/looks_change_dialog.h"
#include "browser/win32/shell_dialogs.h"
#include "browser/win32/table_outcomes.h"
#include "browser/win32/table_pane_layout.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/view_choices.h"

namespace pelorin::win32::pictures {

// A class that is already registered counts as success, so a second call also returns true. The
// strip's class is registered only after the pane's class succeeds.
bool ItemPane::Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = RoutedWindowProcedure<ItemPane, &ItemPane::pane_>;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = kItemPaneClass;
  return (RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) &&
         ItemPicturesStrip::Register(instance);
}

// Neither the pane nor the strip has WS_VISIBLE, so both stay hidden until SetVisible shows them.
void ItemPane::Create(HWND parent, HINSTANCE instance, HFONT font, StatusLine status) {
  instance_ = instance;
  font_ = font;
  status_ = std::move(status);
  // This is a first line height from the parent; Place later overwrites it with the value for the
  // window's DPI.
  line_height_ = LineHeight(parent, font);

  pane_ = CreateWindowExW(WS_EX_CONTROLPARENT, kItemPaneClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0,
                          0, 10, 10, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kItemPane)), instance, this);
  // The strip is a child of the main window, not of the pane, so it can lie under the grid outside
  // the pane's rectangle.
  strip_.Create(parent, kItemPicturesStrip, instance, font);

  namespace texts = browser::texts;
  // The heading and the open button keep no member handle; Relayout finds them by id with
  // GetDlgItem.
  AddControl(WC_STATICW, texts::kItemsSwitch, SS_LEFT | SS_CENTERIMAGE, kItemsHeading);
  table_name_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_PATHELLIPSIS,
                           kItemTableName);
  AddControl(WC_BUTTONW, texts::kOpenItemTableButton, WS_TABSTOP | BS_PUSHBUTTON,
             kOpenItemTableButton);
  filter_ =
      AddControl(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, kItemFilterEdit, WS_EX_CLIENTEDGE);
  // TRUE keeps the placeholder shown even while the box has the focus.
  SendMessageW(filter_, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(Wide(texts::kItemFilterPlaceholder).c_str()));
  missing_only_ = AddControl(WC_BUTTONW, texts::kItemsMissingOnlyButton,
                             WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, kItemsMissingOnlyButton);
  // The list is made by CreateItemList rather than AddControl, for its columns and owner-data
  // style.
  list_ = CreateItemList(pane_, kItemList, instance_, font_);
  set_looks_ =
      AddControl(WC_BUTTONW, texts::kSetLooksButton, WS_TABSTOP | BS_PUSHBUTTON, kSetLooksButton);
  undo_ = AddControl(WC_BUTTONW, texts::kUndoButton, WS_TABSTOP | BS_PUSHBUTTON, kItemUndoButton);
  tooltips_ = AddToolTip(pane_, undo_, instance_);
  hint_ = AddControl(WC_STATICW, texts::kNoItemTableHint, SS_LEFT | SS_NOPREFIX, kItemHint);
  // With no model attached yet, this disables both buttons and shows the no-table hint.
  UpdateButtons();
}

HWND ItemPane::AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                          DWORD extended) {
  return AddChildControl(pane_, instance_, font_, kind, text, style, id, extended);
}

// Until this runs, model_ is null, so PictureSelectionChanged and the command and row handlers
// that check it do nothing. The session takes the archives before the first Refresh.
void ItemPane::Attach(browser::BrowserModel& model, browser::SettingsStore& settings) {
  model_ = &model;
  settings_ = &settings;
  session_.SetArchives(model.archives());
  Refresh();
}

// dpi_ and line_height_ are stored before Relayout, which lays the controls out with them.
void ItemPane::Place(const RECT& pane, const RECT& strip, int line, int dpi) {
  dpi_ = dpi;
  line_height_ = line;
  MoveControl(pane_, pane);
  strip_.Place(strip, line, dpi);
  Relayout();
}

// On showing, the strip and buttons catch up with a picture selected while the pane was hidden.
void ItemPane::SetVisible(bool visible) {
  ShowWindow(pane_, visible ? SW_SHOW : SW_HIDE);
  ShowWindow(strip_.handle(), visible ? SW_SHOW : SW_HIDE);
  if (visible) PictureSelectionChanged();
}

// Every control goes where LayOutTablePane puts it for the pane's client size, and SizeItemList
// then fits the columns to the list's new width.
void ItemPane::Relayout() {
  RECT client{};
  GetClientRect(pane_, &client);
  const TablePaneParts parts =
      LayOutTablePane(client.right, client.bottom, line_height_, dpi_, false);
  MoveControl(GetDlgItem(pane_, kItemsHeading), parts.heading);
  MoveControl(table_name_, parts.table_name);
  MoveControl(GetDlgItem(pane_, kOpenItemTableButton), parts.open);
  MoveControl(filter_, parts.filter);
  MoveControl(missing_only_, parts.toggle);
  MoveControl(list_, parts.list);
  SizeItemList(list_, parts.list.right - parts.list.left, line_height_, dpi_);
  MoveControl(set_looks_, parts.set);
  MoveControl(undo_, parts.undo);
  MoveControl(hint_, parts.hint);
  RedrawWindow(pane_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A null or unchanged font is ignored. Only the line height and the children's fonts change here;
// the strip is not touched.
void ItemPane::UseFont(HFONT font) {
  if (font == nullptr || font == font_) return;
  font_ = font;
  line_height_ = LineHeight(pane_, font);
  for (HWND child = GetWindow(pane_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

LRESULT ItemPane::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCDESTROY clears the member; the window still gets its default handling below.
  const HWND window = pane_;
  switch (message) {
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<NMHDR*>(lparam));
    case WM_CTLCOLORSTATIC:
      // Only the hint is drawn in grey on the face colour; other static controls get the default
      // colours.
      if (reinterpret_cast<HWND>(lparam) == hint_) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SETFONT:
      // The window's font for another DPI; the window then places the pane again.
      UseFont(reinterpret_cast<HFONT>(wparam));
      return 0;
    case WM_NCDESTROY:
      pane_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT ItemPane::OnNotify(NMHDR& notice) {
  // Only notices from the item list are handled, and every other notice answers 0.
  if (notice.idFrom != kItemList) return 0;
  switch (notice.code) {
    case LVN_GETDISPINFOW:
      AnswerItemText(reinterpret_cast<NMLVDISPINFOW&>(notice), session_);
      return 0;
    case NM_CUSTOMDRAW:
      return DrawItemListPart(reinterpret_cast<NMLVCUSTOMDRAW&>(notice), session_);
    case LVN_ITEMCHANGED: {
      const auto& changed = reinterpret_cast<const NMLISTVIEW&>(notice);
      // Only a flip of the selected bit counts, so focus-only and other item changes are ignored.
      if ((changed.uChanged & LVIF_STATE) != 0 &&
          ((changed.uOldState ^ changed.uNewState) & LVIS_SELECTED) != 0) {
        OnRowChosen();
      }
      return 0;
    }
    case LVN_COLUMNCLICK:
      SortByColumn(reinterpret_cast<const NMLISTVIEW&>(notice).iSubItem);
      return 0;
    default:
      return 0;
  }
}

void ItemPane::OnCommand(int id, int notification) {
  switch (id) {
    case kOpenItemTableButton:
      if (notification == BN_CLICKED) AskForTable();
      break;
    case kItemFilterEdit:
      if (notification == EN_CHANGE && model_ != nullptr) {
        // The filter is applied on every change of the box, converted to UTF-8 for the session.
        session_.SetFilter(Utf8(ControlText(filter_)));
        Refresh();
      }
      break;
    case kItemsMissingOnlyButton:
      if (notification == BN_CLICKED) {
        // BS_AUTOCHECKBOX toggles the button itself, so its check state after the click is the
        // setting to apply.
        session_.SetMissingOnly(SendMessageW(missing_only_, BM_GETCHECK, 0, 0) == BST_CHECKED);
        Refresh();
      }
      break;
    case kSetLooksButton:
      if (notification == BN_CLICKED) SetLooksOfSelectedItem();
      break;
    case kItemUndoButton:
      if (notification == BN_CLICKED) UndoLastChange();
      break;
    default:
      break;
  }
}

// A command-line path wins. settings_ is dereferenced without a check when no path is given, so
// Attach must come first.
void ItemPane::Start(const std::optional<std::filesystem::path>& command_line) {
  if (const auto table = command_line ? command_line : browser::RememberedItemTable(*settings_)) {
    OpenTable(*table);
  }
}

// On refusal nothing is remembered and the filter and title are left as they were. The outcome is
// shown and the list refreshed either way.
bool ItemPane::OpenTable(const std::filesystem::path& file) {
  const browser::ItemOutcome outcome = session_.Open(file);
  if (outcome.done) {
    browser::RememberItemTable(*settings_, file);
    SetWindowTextW(filter_, L"");  // its change notice filters the new table by nothing
    SetControlText(table_name_, browser::PathToUtf8(file.filename()));
  }
  ShowOutcome(outcome);
  Refresh();
  return outcome.done;
}

void ItemPane::AskForTable() {
  // The file dialog is owned by the top-level window, and cancelling opens nothing.
  if (const auto file = ChooseItemTableFile(GetAncestor(pane_, GA_ROOT))) OpenTable(*file);
}

void ItemPane::ReloadTable() {
  ShowOutcome(session_.Reload());
  Refresh();
}

// Does nothing while the pane's own change or undo runs or when no table is open. A reload that
// happened refreshes the list before it is reported, and last_reload_refusal_ carries what was
// already shown between calls.
void ItemPane::KeepUpWithDisk() {
  if (writing_ || !session_.is_open()) return;
  if (const auto outcome = session_.ReloadIfChanged()) {
    Refresh();
    ShowReloadAfterChange(Reporting(), *outcome, last_reload_refusal_);
  }
}

// A copy of the rows is compared before and after, so the list is refilled only when the new
// archives change what the rows hold.
void ItemPane::ArchivesChanged() {
  if (model_ == nullptr) return;
  const std::vector<browser::ItemRow> before = session_.rows();
  session_.SetArchives(model_->archives());
  if (session_.rows() != before) Refresh();
}

// The strip and the set button both follow the Looks of the picture selected in the model, or
// none.
void ItemPane::PictureSelectionChanged() {
  if (model_ == nullptr) return;
  strip_.Show(session_, browser::SelectedLooks(*model_));
  UpdateButtons();
}

void ItemPane::OnRowChosen() {
  // refreshing_ keeps FillItemList's own selection changes from landing here.
  if (refreshing_ || model_ == nullptr) return;
  const LRESULT at = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  // A result of -1 for no selection, or an index past the shown rows, means no item.
  const browser::ItemRow* row =
      at >= 0 && static_cast<std::size_t>(at) < session_.shown().size()
          ? &session_.rows()[session_.shown()[static_cast<std::size_t>(at)]]
          : nullptr;
  const std::optional<std::int64_t> position =
      row ? std::optional<std::int64_t>(row->position) : std::nullopt;
  const browser::ItemRow* before = session_.selected();
  // An unchanged position, none to none included, returns early, so the grid, status and buttons
  // react only to a real change of item.
  if ((before ? std::optional<std::int64_t>(before->position) : std::nullopt) == position) return;
  session_.Select(position);
  if (row != nullptr) {
    // The Looks in the grid: the item archive shown, else the bag.
    if (row->looks) browser::ShowLooks(*model_, *row->looks);
    status_(browser::texts::ChosenItemStatus(*row));
  }
  UpdateButtons();
}

void ItemPane::SortByColumn(int list_column) {
  const std::optional<browser::ItemColumn> column = SortColumnOf(list_column);
  if (!column) return;
  const browser::ItemOrder order =
      browser::OrderAfterHeaderClick({session_.sort_column(), session_.sort_descending()}, *column);
  session_.SortBy(order.column, order.descending);
  Refresh();
}

void ItemPane::SetLooksOfSelectedItem() {
  // The steps run in order: the proposal is checked, then the file is checked for a change on
  // disk, then the pictures are fetched and the user confirms, and only then is anything written.
  const WriteRunning running(writing_);
  const auto proposed = session_.Propose(browser::SelectedLooks(*model_));
  if (const auto* reason = std::get_if<browser::NoLooksProposal>(&proposed)) {
    status_(browser::texts::NoLooksProposalText(*reason));
    return;
  }
  // A table the server changed meanwhile is read again before anything is proposed on it.
  if (session_.ChangedOnDisk()) {
    ShowOutcome(session_.ChangedOnDiskOutcome());
    return;
  }
  const browser::LooksChangeProposal& proposal = std::get<browser::LooksChangeProposal>(proposed);
  LooksPictures old_pictures, new_pictures;
  // Pictures are fetched only for archives whose fact is Picture. Old pictures also need an old
  // Looks, so an item whose Looks is NULL shows none.
  for (std::size_t i = 0; i < browser::kItemArchives.size(); ++i) {
    const browser::ItemArchive archive = browser::kItemArchives[i];
    if (proposal.old_looks && proposal.old_pictures[i] == browser::SlotFact::Picture) {
      old_pictures[i] = session_.Picture(archive, *proposal.old_looks, kLooksPictureSide);
    }
    if (proposal.new_pictures[i] == browser::SlotFact::Picture) {
      new_pictures[i] = session_.Picture(archive, proposal.new_looks, kLooksPictureSide);
    }
  }
  if (!ConfirmLooksChange(GetAncestor(pane_, GA_ROOT), instance_, font_, proposal, old_pictures,
                          new_pictures)) {
    return;
  }
  // The callback lets Apply put a waiting message in the status through SayWaiting.
  ShowOutcome(session_.Apply(proposal, [this] { SayWaiting(); }));
  Refresh();
}

void ItemPane::UndoLastChange() {
  const WriteRunning running(writing_);
  // Nothing is undone unless the user agrees.
  if (!AgreeToUndo(Reporting(), session_.undo())) return;
  const browser::ItemOutcome outcome = session_.Undo([this] { SayWaiting(); });
  if (outcome.restore_offer) {
    // Another program overwrote the change: restored over its Looks only on yes.
    if (AgreeToRestore(Reporting(), outcome.text)) {
      // A restore needs a second yes; declining it leaves the other program's Looks in place.
      ShowOutcome(session_.RestoreOverwritten(*outcome.restore_offer, [this] { SayWaiting(); }));
    }
  } else {
    ShowOutcome(outcome);
  }
  // The list is refreshed after every path, a declined restore included.
  Refresh();
}

TableReporting ItemPane::Reporting() {
  // Bundles the top-level window as the owner of boxes, the status line, the items' reload
  // question and a reload callback for the shared outcome helpers.
  return TableReporting{GetAncestor(pane_, GA_ROOT), status_, browser::texts::kItemReloadQuestion,
                        [this] { ReloadTable(); }};
}

void ItemPane::SayWaiting() {
  // Names the table file and the items subject in the waiting message, shown at once.
  SayWaitingNow(Reporting(), browser::texts::WaitingForAnotherWriteText(
                                 session_.file(), server_tables::TableSubject::Items));
}

void ItemPane::ShowOutcome(const browser::ItemOutcome& outcome) {
  ShowTableOutcome(Reporting(), outcome);
}

void ItemPane::Refresh() {
  // refreshing_ is set only around FillItemList, while that call moves the list's selection; the
  // strip and buttons update afterwards.
  refreshing_ = true;
  FillItemList(list_, session_);
  refreshing_ = false;
  PictureSelectionChanged();
}

void ItemPane::UpdateButtons() {
  // Without a model or an open table, both buttons are disabled and the no-table hint shows.
  if (model_ == nullptr || !session_.is_open()) {
    EnableWindow(set_looks_, FALSE);
    EnableWindow(undo_, FALSE);
    ShowUndoTip(tooltips_, pane_, undo_, session_.undo());
    SetControlText(hint_, browser::texts::kNoItemTableHint);
    return;
  }
  // The same Propose the set button runs decides whether it is enabled, and its refusal reason
  // becomes the hint. The hint is empty when a proposal exists.
  const auto proposed = session_.Propose(browser::SelectedLooks(*model_));
  const auto* reason = std::get_if<browser::NoLooksProposal>(&proposed);
  EnableWindow(set_looks_, reason == nullptr);
  EnableWindow(undo_, session_.CanUndo());
  ShowUndoTip(tooltips_, pane_, undo_, session_.undo());
  SetControlText(hint_, reason ? browser::texts::NoLooksProposalText(*reason) : std::string());
}

}  // namespace pelorin::win32::pictures
