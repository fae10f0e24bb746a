/*
 * Owns the monster pane window, its controls and the wearers line, which is made a child of the
 * parent so it can sit under the grid. It drives a MonsterSession from them. Attach has to run
 * first: many handlers return early while model_ is null, and Start and SetCodeOfSelectedMonster
 * go through settings_ and model_ without checking. Commands from the controls go to OnCommand,
 * which updates the session and then calls Refresh. Refresh refills the list and recomputes the
 * wearers line and button states. The pane creates its own bold font and deletes it on replacement
 * and on WM_NCDESTROY.
 */
#include "browser/win32/monster_pane.h"

#include <commctrl.h>

#include <variant>

#include "browser/state/path_text.h"
#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"
#include "browser/win32/code_change_dialog.h"
#include "browser/win32/control_text.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/monster_control_ids.h"
#include "browser/win32/monster_list_box.h"
#include "browser/win32/shell_dialogs.h"
#include "browser/win32/table_outcomes.h"
#include "browser/win32/table_pane_layout.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/view_choices.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

// Copies the given font's description with bold weight into a new font, which the pane then owns.
HFONT BoldOf(HFONT font) {
  LOGFONTW bold{};
  GetObjectW(font, sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&bold);
}

}  // namespace

bool MonsterPane::Register(HINSTANCE instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = RoutedWindowProcedure<MonsterPane, &MonsterPane::pane_>;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = kMonsterPaneClass;
  // A class already registered counts as success, so Register may be called more than once.
  return RegisterClassExW(&type) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void MonsterPane::Create(HWND parent, HINSTANCE instance, HFONT font, StatusLine status) {
  instance_ = instance;
  font_ = font;
  bold_font_ = BoldOf(font);
  status_ = std::move(status);
  line_height_ = LineHeight(parent, font);

  // Created 10 by 10 at the origin; Place gives it its real box. WS_EX_CONTROLPARENT lets
  // dialog-style tabbing reach the pane's children.
  pane_ = CreateWindowExW(
      WS_EX_CONTROLPARENT, kMonsterPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
      10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMonsterPane)), instance, this);
  // Not a child of the pane, so the loop in UseFont doesn't reach it. SetVisible shows and hides
  // it along with the pane.
  wearers_ = CreateWindowExW(
      0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 10,
      10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMonsterWearersText)), instance,
      nullptr);
  SendMessageW(wearers_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  namespace texts = browser::texts;
  AddControl(WC_STATICW, texts::kMonstersHeading, SS_LEFT | SS_CENTERIMAGE, kMonstersHeading);
  // SS_PATHELLIPSIS shortens a long file name in the middle rather than at the end.
  table_name_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_PATHELLIPSIS,
                           kMonsterTableName);
  AddControl(WC_BUTTONW, texts::kOpenMonsterTableButton, WS_TABSTOP | BS_PUSHBUTTON,
             kOpenMonsterTableButton);
  filter_ =
      AddControl(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, kMonsterFilterEdit, WS_EX_CLIENTEDGE);
  SendMessageW(filter_, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(Wide(texts::kMonsterFilterPlaceholder).c_str()));
  // A push-like auto check box: clicking toggles its check state, which OnCommand reads after the
  // click.
  missing_only_ = AddControl(WC_BUTTONW, texts::kMissingOnlyButton,
                             WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, kMissingOnlyButton);
  list_ = AddControl(WC_LISTBOXW, "", kMonsterListStyle, kMonsterList, WS_EX_CLIENTEDGE);
  set_code_ =
      AddControl(WC_BUTTONW, texts::kSetCodeButton, WS_TABSTOP | BS_PUSHBUTTON, kSetCodeButton);
  undo_ = AddControl(WC_BUTTONW, texts::kUndoButton, WS_TABSTOP | BS_PUSHBUTTON, kUndoButton);
  tooltips_ = AddToolTip(pane_, undo_, instance_);
  hint_ = AddControl(WC_STATICW, texts::kNoMonsterTableHint, SS_LEFT | SS_NOPREFIX, kMonsterHint);
  // model_ is still null here, so both buttons start disabled and the hint shows the no-table
  // text.
  UpdateButtons();
}

HWND MonsterPane::AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                             DWORD extended) {
  return AddChildControl(pane_, instance_, font_, kind, text, style, id, extended);
}

void MonsterPane::Attach(browser::BrowserModel& model, browser::SettingsStore& settings) {
  model_ = &model;
  settings_ = &settings;
  // The session takes the archives and code table now; ArchivesChanged and CodeTableChanged keep
  // them current later.
  session_.SetArchives(model.archives());
  session_.SetCodeTable(model.table().table, model.table().name);
}

void MonsterPane::Place(const MonsterPlaces& places) {
  dpi_ = places.dpi;
  MoveControl(pane_, places.pane);
  MoveControl(wearers_, places.wearers);
  Relayout();
}

void MonsterPane::SetVisible(bool visible) {
  ShowWindow(pane_, visible ? SW_SHOW : SW_HIDE);
  ShowWindow(wearers_, visible ? SW_SHOW : SW_HIDE);
  // Showing the pane recomputes the wearers line and the buttons from the picture selected at that
  // moment.
  if (visible) PictureSelectionChanged();
}

void MonsterPane::Relayout() {
  RECT client{};
  GetClientRect(pane_, &client);
  // The parts come from the pane's client size; header_ keeps the strip that WM_PAINT draws the
  // column captions into.
  const TablePaneParts parts =
      LayOutTablePane(client.right, client.bottom, line_height_, dpi_, true);
  MoveControl(GetDlgItem(pane_, kMonstersHeading), parts.heading);
  MoveControl(table_name_, parts.table_name);
  MoveControl(GetDlgItem(pane_, kOpenMonsterTableButton), parts.open);
  MoveControl(filter_, parts.filter);
  MoveControl(missing_only_, parts.toggle);
  header_ = parts.header;
  MoveControl(list_, parts.list);
  MoveControl(set_code_, parts.set);
  MoveControl(undo_, parts.undo);
  MoveControl(hint_, parts.hint);
  // Invalidated so the captions repaint where the header now lies.
  InvalidateRect(pane_, nullptr, TRUE);
}

void MonsterPane::UseFont(HFONT font) {
  // A null font or the current one is ignored, so a repeated WM_SETFONT doesn't make a new bold
  // font.
  if (font == nullptr || font == font_) return;
  font_ = font;
  if (bold_font_ != nullptr) DeleteObject(bold_font_);
  bold_font_ = BoldOf(font);
  line_height_ = LineHeight(pane_, font);
  for (HWND child = GetWindow(pane_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // A fixed owner-drawn list box measures its rows only once, so the new height must be set on it
  // directly.
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, MonsterItemHeight(line_height_));
}

LRESULT MonsterPane::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCDESTROY clears the member; the window still gets its default handling below.
  const HWND window = pane_;
  switch (message) {
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (item->CtlID == kMonsterList) {
        item->itemHeight = static_cast<UINT>(MonsterItemHeight(line_height_));
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlID == kMonsterList) {
        DrawMonsterItem(*item, session_, font_, bold_font_, dpi_);
        return TRUE;
      }
      break;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(pane_, &paint);
      DrawMonsterHeader(dc, header_, font_, dpi_);
      EndPaint(pane_, &paint);
      return 0;
    }
    // Only the hint gets grey text on the button face; other statics fall through to default
    // handling.
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) == hint_) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SETFONT:
      // The window's font for another DPI: the pane's controls, its rows and its bold font
      // take it too. The window then places the pane again, which lays it out anew.
      UseFont(reinterpret_cast<HFONT>(wparam));
      return 0;
    case WM_NCDESTROY:
      // pane_ is cleared here, which is why the default handling below uses the copy taken on
      // entry.
      if (bold_font_ != nullptr) DeleteObject(bold_font_);
      bold_font_ = nullptr;
      pane_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void MonsterPane::OnCommand(int id, int notification) {
  switch (id) {
    case kOpenMonsterTableButton:
      if (notification == BN_CLICKED) AskForTable();
      break;
    case kMonsterFilterEdit:
      // Edits made before Attach are ignored. Clearing the box in OpenTable also arrives here,
      // which applies the empty filter.
      if (notification == EN_CHANGE && model_ != nullptr) {
        session_.SetFilter(Utf8(ControlText(filter_)));
        Refresh();
      }
      break;
    case kMissingOnlyButton:
      if (notification == BN_CLICKED) {
        session_.SetMissingOnly(SendMessageW(missing_only_, BM_GETCHECK, 0, 0) == BST_CHECKED);
        Refresh();
      }
      break;
    case kMonsterList:
      if (notification == LBN_SELCHANGE) OnRowChosen();
      break;
    case kSetCodeButton:
      if (notification == BN_CLICKED) SetCodeOfSelectedMonster();
      break;
    case kUndoButton:
      if (notification == BN_CLICKED) UndoLastChange();
      break;
    default:
      break;
  }
}

void MonsterPane::Start(const std::optional<std::filesystem::path>& command_line,
                        const std::optional<std::string>& command_line_problem) {
  // The table comes from the command line or the settings. A command-line problem is still
  // reported even when a remembered table opened.
  if (const auto table = browser::StartMonsterTable(command_line, *settings_)) OpenTable(*table);
  if (command_line_problem) ShowTableProblem(Reporting(), *command_line_problem, false);
}

bool MonsterPane::OpenTable(const std::filesystem::path& file) {
  const browser::MonsterOutcome outcome = session_.Open(file);
  // Only a successful open is remembered, clears the filter and shows the file name. The outcome
  // is reported and the list refreshed either way.
  if (outcome.done) {
    browser::RememberMonsterTable(*settings_, file);
    SetWindowTextW(filter_, L"");  // its change notice filters the new table by nothing
    SetControlText(table_name_, browser::PathToUtf8(file.filename()));
  }
  ShowOutcome(outcome);
  Refresh();
  return outcome.done;
}

void MonsterPane::AskForTable() {
  if (const auto file = ChooseMonsterTableFile(GetAncestor(pane_, GA_ROOT))) OpenTable(*file);
}

void MonsterPane::ReloadTable() {
  ShowOutcome(session_.Reload());
  Refresh();
}

void MonsterPane::KeepUpWithDisk() {
  // Skipped during a write and while no table is open. last_reload_refusal_ is kept between calls
  // for the reload report.
  if (writing_ || !session_.is_open()) return;
  if (const auto outcome = session_.ReloadIfChanged()) {
    Refresh();
    ShowReloadAfterChange(Reporting(), *outcome, last_reload_refusal_);
  }
}

void MonsterPane::ArchivesChanged() {
  if (model_ == nullptr) return;
  // The rows are copied before the change so the list is refilled only when the rows actually
  // differ.
  const std::vector<browser::MonsterRow> before = session_.rows();
  session_.SetArchives(model_->archives());
  if (session_.rows() != before) Refresh();
}

void MonsterPane::CodeTableChanged() {
  if (model_ == nullptr) return;
  session_.SetCodeTable(model_->table().table, model_->table().name);
  Refresh();
}

void MonsterPane::PictureSelectionChanged() {
  if (model_ == nullptr) return;
  const auto picture = browser::SelectedPicture(*model_);
  // The line is empty when no table is open or no picture is selected.
  SetControlText(wearers_, session_.is_open() && picture
                               ? browser::texts::UsersOfPictureText(session_.WearersOf(*picture))
                               : std::string());
  UpdateButtons();
}

void MonsterPane::OnRowChosen() {
  // Selection notices that arrive during Refresh are ignored, so refilling the list neither
  // reselects a monster nor moves the grid.
  if (refreshing_ || model_ == nullptr) return;
  const LRESULT at = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives -1 when nothing is selected; the row is then null and the session's
  // selection is cleared.
  const browser::MonsterRow* row =
      at >= 0 && static_cast<std::size_t>(at) < session_.shown().size()
          ? &session_.rows()[session_.shown()[static_cast<std::size_t>(at)]]
          : nullptr;
  session_.Select(row ? std::optional<std::int64_t>(row->position) : std::nullopt);
  if (row != nullptr) {
    // The block's first picture in the grid when the Data folder has its slot.
    if (row->picture && row->look != browser::CodeLook::NoArchive &&
        row->look != browser::CodeLook::BeyondSlots) {
      browser::ShowPlace(*model_, *row->picture);
    }
    status_(browser::texts::ChosenMonsterStatus(*row));
  }
  UpdateButtons();
}

void MonsterPane::SetCodeOfSelectedMonster() {
  // writing_ is handed to WriteRunning for the whole method; KeepUpWithDisk does nothing while
  // writing_ is set.
  const WriteRunning running(writing_);
  // The proposal is made afresh from the current picture; when there is none, the reason goes to
  // the status line and no dialog opens.
  const auto proposed = session_.Propose(browser::SelectedPicture(*model_));
  if (const auto* reason = std::get_if<browser::NoProposal>(&proposed)) {
    status_(browser::texts::NoProposalText(*reason));
    return;
  }
  // A table the server changed meanwhile is read again before anything is proposed on it.
  if (session_.ChangedOnDisk()) {
    ShowOutcome(session_.ChangedOnDiskOutcome());
    return;
  }
  const browser::CodeChangeProposal& proposal = std::get<browser::CodeChangeProposal>(proposed);
  std::shared_ptr<const browser::Thumbnail> old_picture;
  // The old picture is fetched only when the monster had a picture that exists; otherwise it stays
  // null.
  if (proposal.old_picture && !browser::PictureMissing(proposal.old_look)) {
    old_picture = session_.Picture(*proposal.old_picture, kConfirmPictureSide);
  }
  if (!ConfirmCodeChange(GetAncestor(pane_, GA_ROOT), instance_, font_, proposal, old_picture,
                         session_.Picture(proposal.new_picture, kConfirmPictureSide))) {
    return;
  }
  // SayWaiting is called by Apply when it has to wait. The list is refreshed whatever the outcome.
  ShowOutcome(session_.Apply(proposal, [this] { SayWaiting(); }));
  Refresh();
}

void MonsterPane::UndoLastChange() {
  const WriteRunning running(writing_);
  // Declining leaves the table and the undo as they are.
  if (!AgreeToUndo(Reporting(), session_.undo())) return;
  const browser::MonsterOutcome outcome = session_.Undo([this] { SayWaiting(); });
  if (outcome.restore_offer) {
    // Another program overwrote the change: restored over its code only on yes.
    if (AgreeToRestore(Reporting(), outcome.text)) {
      ShowOutcome(session_.RestoreOverwritten(*outcome.restore_offer, [this] { SayWaiting(); }));
    }
  } else {
    ShowOutcome(outcome);
  }
  Refresh();
}

// Built afresh on each call: the root window, the status line, the reload question and a callback
// that reloads the table.
TableReporting MonsterPane::Reporting() {
  return TableReporting{GetAncestor(pane_, GA_ROOT), status_, browser::texts::kReloadQuestion,
                        [this] { ReloadTable(); }};
}

void MonsterPane::SayWaiting() {
  SayWaitingNow(Reporting(), browser::texts::WaitingForAnotherWriteText(session_.file()));
}

void MonsterPane::ShowOutcome(const browser::MonsterOutcome& outcome) {
  ShowTableOutcome(Reporting(), outcome);
}

void MonsterPane::Refresh() {
  // refreshing_ covers only the refill; PictureSelectionChanged then also calls UpdateButtons.
  refreshing_ = true;
  FillMonsterList(list_, session_);
  refreshing_ = false;
  PictureSelectionChanged();
}

void MonsterPane::UpdateButtons() {
  // Without a model or an open table, both buttons are disabled and the no-table hint is shown.
  // The undo tip still follows the session's undo.
  if (model_ == nullptr || !session_.is_open()) {
    EnableWindow(set_code_, FALSE);
    EnableWindow(undo_, FALSE);
    ShowUndoTip(tooltips_, pane_, undo_, session_.undo());
    SetControlText(hint_, browser::texts::kNoMonsterTableHint);
    return;
  }
  const auto proposed = session_.Propose(browser::SelectedPicture(*model_));
  const auto* reason = std::get_if<browser::NoProposal>(&proposed);
  EnableWindow(set_code_, reason == nullptr);
  EnableWindow(undo_, session_.CanUndo());
  ShowUndoTip(tooltips_, pane_, undo_, session_.undo());
  // The hint gives the reason the code can't be set, or is emptied when it can.
  SetControlText(hint_, reason ? browser::texts::NoProposalText(*reason) : std::string());
}

}  // namespace pelorin::win32::pictures
