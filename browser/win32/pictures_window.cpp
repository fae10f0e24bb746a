/*
 * Runs the browser's main window: it creates and lays out every control, owns the BrowserModel and
 * forwards its reports to the picture grid, the picture view and the monster and item panes. It
 * also turns buttons, combo boxes, shortcuts, drops and timers into model calls. Start must run
 * first. It registers the window classes, creates the window (WM_CREATE builds the controls), then
 * makes the model, attaches the panes and restores the remembered table, zoom, speed and
 * background before opening a path. The model's background work comes back as tasks posted to this
 * window and run on its thread by kRunPostedTask. Playing a run is a timer that shows frames
 * without selecting them, and StopPlaying hands the pane back to the selection.
 */
#include "browser/win32/pictures_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "app/win32/window_class.h"
#include "browser/model/file_replace.h"
#include "browser/pictures/code_block.h"
#include "browser/pictures/picture_background.h"
#include "browser/pictures/picture_zoom.h"
#include "browser/pictures/play_run.h"
#include "browser/pictures/screen_fit.h"
#include "browser/state/path_text.h"
#include "browser/tables/item_session.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_table_source.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"
#include "browser/win32/archive_list_box.h"
#include "browser/win32/clipboard.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/dropped_files.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/item_control_ids.h"
#include "browser/win32/item_layout.h"
#include "browser/win32/monitor_areas.h"
#include "browser/win32/monster_layout.h"
#include "browser/win32/pane_layout.h"
#include "browser/win32/pane_scaling.h"
#include "browser/win32/picture_export.h"
#include "browser/win32/posted_tasks.h"
#include "browser/win32/shell_dialogs.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/view_choices.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

// Posted from Start so the folder dialog opens only after the window is on screen.
constexpr UINT kAskForFolder = WM_APP + 2;
// Posted by the table chooser, carrying the chosen item's data, so the choice is acted on after
// the combo box has closed.
constexpr UINT kTableChosen = WM_APP + 3;
// Timer id whose ticks advance the playing animation by one frame.
constexpr UINT_PTR kPlayTimer = 1;
// How often the open monster and item tables are compared with the disk.
constexpr UINT_PTR kTableWatchTimer = 2;
// A table changed on disk is noticed within about two seconds.
constexpr UINT kTableWatchMilliseconds = 2000;
// The table chooser's item data beside a built-in table's position.
constexpr LPARAM kTableFromFile = -1;
// Both are negative, so they cannot collide with a built-in table's position, which starts at 0;
// OnTableChosen tells them apart by the sign.
constexpr LPARAM kLoadTableItem = -2;

// Controls take wide text; the program's text is UTF-8.
void SetText(HWND control, std::string_view utf8) { SetWindowTextW(control, Wide(utf8).c_str()); }

std::wstring TextOf(HWND control) {
  // Room for the length plus the terminating null; the string is then cut to the count actually
  // copied, which can be shorter if the text changed in between.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool IsTextBox(HWND window) {
  wchar_t kind[32] = {};
  // A class name longer than the 32-character buffer is cut and then fails to match.
  GetClassNameW(window, kind, 32);
  // Case-insensitive, as window class names are.
  return lstrcmpiW(kind, WC_EDITW) == 0;
}

// A text box with some of its text selected (Ctrl+C there copies that text).
bool HasSelectedText(HWND window) {
  if (!IsTextBox(window)) return false;
  DWORD first = 0, end = 0;
  // EM_GETSEL writes the selection's start and end; they are equal when there is only a caret.
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&end));
  return end > first;
}

}  // namespace

// The remembered placement, path and table are read once here and written back by SaveState.
PicturesWindow::PicturesWindow(HINSTANCE instance, browser::SettingsStore& settings)
    : instance_(instance),
      settings_(settings),
      remembered_(browser::LoadRememberedState(settings)) {}

PicturesWindow::~PicturesWindow() {
  model_.reset();  // its workers stop before the window's pieces go
  if (window_ != nullptr) {
    DiscardPostedTasks(window_);
    DestroyWindow(window_);
  }
  // The fonts go only after DestroyWindow, since the controls hold them until they are destroyed.
  for (HFONT font : {font_, small_font_, code_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
}

bool PicturesWindow::Start(const std::optional<std::filesystem::path>& command_line, int show) {
  // The path is read on another thread while the window is made and shown, so that the
  // workers decode the first screen's thumbnails before the grid is first painted.
  const std::optional<std::filesystem::path> start = browser::StartPath(command_line, remembered_);
  // Stays empty when there is no start path; it is read only under the same condition below.
  std::future<browser::PathRead> reading;
  if (start)
    // The window starts on the monsters.
    reading =
        std::async(std::launch::async, browser::ReadPath, *start, browser::ArchiveSet::Monsters);
  WNDCLASSEXW type =
      WindowClass(instance_, RoutedWindowProcedure<PicturesWindow, &PicturesWindow::window_>,
                  kPicturesWindowClass);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.hIcon = LoadIconW(instance_, L"DEFAULT_ICON");
  type.hIconSm = type.hIcon;
  // Every child window class must be registered before CreateWindowExW, since WM_CREATE builds the
  // controls that use them.
  if (!RegisterWindowClass(type) || !PictureGrid::Register(instance_) ||
      !PictureView::Register(instance_) || !MonsterPane::Register(instance_) ||
      !ItemPane::Register(instance_)) {
    return false;
  }
  // At first a window that fits the screen's work area with room to spare.
  RECT work{0, 0, 1024, 768};
  // The fallback of 1024 by 768 stands if the work area cannot be read.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int dpi = WindowDpi(nullptr);
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  // At most 19/20 of the work area: a work area 1280 pixels wide caps the width at 1216.
  int width = std::min<int>(ScaleForDpi(1100, dpi), (work.right - work.left) * 19 / 20);
  int height = std::min<int>(ScaleForDpi(760, dpi), (work.bottom - work.top) * 19 / 20);
  // A remembered place replaces both the default position and the default size.
  if (const auto& placement = remembered_.placement) {
    // A place whose title bar is on no screen (one that is no longer there) is forgotten.
    if (browser::TitleBarOnAScreen(*placement, MonitorWorkAreas())) {
      x = placement->x;
      y = placement->y;
      width = placement->width;
      height = placement->height;
    }
  }
  const std::wstring title = Wide(browser::texts::kWindowTitle);
  // WS_EX_CONTROLPARENT lets Tab move into the child panes' own controls; WS_CLIPCHILDREN keeps
  // the parent's background painting off the controls.
  CreateWindowExW(WS_EX_ACCEPTFILES | WS_EX_CONTROLPARENT, kPicturesWindowClass, title.c_str(),
                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, nullptr, nullptr,
                  instance_, this);
  // window_ is still null when creation failed.
  if (window_ == nullptr) return false;
  // Together with WS_EX_ACCEPTFILES, dropped files arrive as WM_DROPFILES.
  DragAcceptFiles(window_, TRUE);

  // The model is made only once the window exists, because its posting function captures the
  // handle; the model reports to this window, and what it posts runs on the window's thread.
  model_ = std::make_unique<browser::BrowserModel>(
      *this, [window = window_](std::function<void()> task) { PostTask(window, std::move(task)); });
  grid_.Attach(*model_);
  picture_view_.Attach(*model_);
  monsters_.Attach(*model_, settings_);
  items_.Attach(*model_, settings_);
  // Starts the two-second disk comparison of the open tables.
  SetTimer(window_, kTableWatchTimer, kTableWatchMilliseconds, nullptr);
  // A remembered built-in table is chosen first; a remembered table file is loaded after it, and a
  // failure there names the table still in use.
  if (remembered_.table) model_->ChooseBuiltinTable(*remembered_.table);
  const browser::PictureBackground background = browser::LoadPictureBackground(settings_);
  picture_view_.SetBackground(background);
  // The chooser shows the background the view was just given.
  FillBackgroundChoices(background_combo_, background);
  // The zoom and the playing speed of the last run.
  ChooseValue(zoom_combo_, browser::LoadPictureZoom(settings_));
  // The view takes what the combo box ended on, with 1 as the fallback, so it agrees with the box.
  picture_view_.SetZoom(ChosenValue(zoom_combo_, 1));
  ChooseValue(speed_combo_, browser::LoadFramesPerSecond(settings_));
  // Held back until after the path is opened, so its message is not overwritten by the opened-path
  // status.
  std::optional<std::string> table_problem;
  if (remembered_.table_file) {
    if (const auto error = model_->LoadTable(*remembered_.table_file)) {
      table_problem = browser::texts::RememberedTableFailedText(*error, model_->table().name);
    }
  }
  // The chooser is filled only now, after the remembered table has been chosen or loaded.
  FillTableCombo();
  // The controls were created at a placeholder size; this gives them their places before the
  // window is shown.
  Relayout();

  // A window closed maximised opens maximised, overriding the show command.
  ShowWindow(window_,
             remembered_.placement && remembered_.placement->maximized ? SW_SHOWMAXIMIZED : show);
  UpdateWindow(window_);
  // Keyboard focus starts on the grid.
  SetFocus(grid_.handle());

  if (start) {
    // get waits for the background read if it has not finished, then opens its result here on the
    // window's thread.
    OpenRead(reading.get());
  } else {
    SetStatus(browser::texts::kNoFolderOpen);
    // Asked once the window is on screen, so that the dialog has its owner to sit on.
    PostMessageW(window_, kAskForFolder, 0, 0);
  }
  // Shown after OpenRead's status, so the table problem is what the status line keeps.
  if (table_problem) SetStatus(*table_problem);
  // Fills the picture pane's texts and buttons even when nothing is selected yet.
  UpdatePicturePane();
  return true;
}

LRESULT PicturesWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCDESTROY clears the member; the window still gets its default handling below.
  const HWND window = window_;
  switch (message) {
    case WM_CREATE:
      // Runs inside CreateWindowExW in Start, before Start goes on to make the model.
      CreateControls();
      return 0;
    case WM_SIZE:
      // Relayout skips itself until the controls exist and while the window is minimised.
      Relayout();
      return 0;
    case WM_GETMINMAXINFO: {
      // The smallest client size for the current DPI becomes a smallest window size with the same
      // styles, so the frame and title bar are added on top.
      const SIZE smallest = MinimumClientSize(dpi_);
      RECT frame{0, 0, smallest.cx, smallest.cy};
      AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_DPICHANGED: {
      // Onto a monitor of another DPI: other fonts, and the size Windows suggests for them.
      dpi_ = HIWORD(wparam);
      // New fonts for the new DPI before the move, so the layout after it measures with them.
      UseFontsForDpi();
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // lparam holds the rectangle Windows suggests for the new DPI.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // Laid out again even if the suggested size equals the old one and no WM_SIZE follows.
      Relayout();
      return 0;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (item->CtlID == kArchiveList) {
        // The owner-drawn archive list's rows take their height from the current font's line
        // height.
        item->itemHeight = static_cast<UINT>(ArchiveItemHeight(line_height_));
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlID == kArchiveList) {
        // While there is no model yet, rows are drawn from an empty list.
        static const std::vector<browser::ArchiveListEntry> none;
        DrawArchiveItem(*item, model_ ? model_->archives() : none, font_, small_font_);
        return TRUE;
      }
      break;
    }
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_TIMER:
      // Both timers come here and are told apart by their id in wparam.
      if (wparam == kPlayTimer) NextFrame();
      if (wparam == kTableWatchTimer) KeepTablesUpWithDisk();
      return 0;
    case kRunPostedTask:
      // A task posted by the model runs here, on the window's thread.
      RunPostedTask(lparam);
      return 0;
    case kAskForFolder:
      AskForFolder();
      return 0;
    case kTableChosen:
      OnTableChosen(lparam);
      return 0;
    case WM_CLOSE:
      // Saved while the window still exists, since its placement is read from it.
      SaveState();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Playing stops and both timers end before the message loop is told to quit.
      StopPlaying();
      KillTimer(window_, kTableWatchTimer);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // Cleared so nothing later uses the destroyed handle; the default handling below uses the
      // copy taken on entry.
      window_ = nullptr;
      break;
    default:
      break;
  }
  // Messages not fully handled above, and those that broke out of the switch, get the default
  // processing.
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND PicturesWindow::AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                                DWORD extended) {
  // Each control starts at 10 by 10 under the main window, with the given id, until Relayout
  // places it.
  HWND control = CreateWindowExW(
      extended, kind, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  // FALSE: no redraw now, as the control is laid out and drawn later.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return control;
}

void PicturesWindow::UseFontsForDpi() {
  // The old fonts are kept until every control uses the new ones, and deleted only then.
  const HFONT old[] = {font_, small_font_, code_font_};
  font_ = MessageFontForDpi(dpi_, 100, 0);
  small_font_ = MessageFontForDpi(dpi_, 90, 0);
  code_font_ = MessageFontForDpi(dpi_, 330, FW_BOLD);
  // The line height follows the new normal font and sizes the archive list's rows.
  line_height_ = LineHeight(window_, font_);
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // The code box and the block details keep their own fonts; every other child gets the normal
    // font, and TRUE redraws it.
    const HFONT font = child == code_ ? code_font_ : child == block_details_ ? small_font_ : font_;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // Null on the first call from CreateControls, which comes before the list exists.
  if (archive_list_ != nullptr) {
    SendMessageW(archive_list_, LB_SETITEMHEIGHT, 0, ArchiveItemHeight(line_height_));
  }
  for (HFONT font : old) {
    if (font != nullptr) DeleteObject(font);
  }
}

void PicturesWindow::CreateControls() {
  // The DPI and fonts come first, as AddControl hands font_ to each new control.
  dpi_ = WindowDpi(window_);
  UseFontsForDpi();
  namespace texts = browser::texts;

  open_button_ = AddControl(WC_BUTTONW, texts::kOpenFolderButton, WS_TABSTOP | BS_PUSHBUTTON,
                            kOpenFolderButton);
  AddControl(WC_BUTTONW, texts::kOpenArchiveFileButton, WS_TABSTOP | BS_PUSHBUTTON,
             kOpenFileButton);
  AddControl(WC_STATICW, texts::kTableLabel, SS_RIGHT, kTableLabel);
  table_combo_ =
      AddControl(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, kTableCombo);
  AddControl(WC_STATICW, texts::kGoToLabel, SS_RIGHT, kGoToLabel);
  go_to_edit_ = AddControl(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, kGoToEdit, WS_EX_CLIENTEDGE);
  SendMessageW(go_to_edit_, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(Wide(texts::kGoToPlaceholder).c_str()));
  AddControl(WC_BUTTONW, texts::kGoToButton, WS_TABSTOP | BS_PUSHBUTTON, kGoToButton);

  // WS_GROUP starts the radio group of the two switches, and the heading's WS_GROUP below ends it,
  // so the auto radio buttons uncheck each other only between these two.
  monsters_switch_ =
      AddControl(WC_BUTTONW, texts::kMonstersSwitch,
                 WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON | BS_PUSHLIKE, kMonstersSwitch);
  items_switch_ =
      AddControl(WC_BUTTONW, texts::kItemsSwitch, BS_AUTORADIOBUTTON | BS_PUSHLIKE, kItemsSwitch);
  // The window starts on the monsters, matching the archive set Start reads.
  SendMessageW(monsters_switch_, BM_SETCHECK, BST_CHECKED, 0);
  AddControl(WC_STATICW, texts::kArchivesHeading, SS_LEFT | WS_GROUP, kArchivesHeading);
  archive_list_ = AddControl(WC_LISTBOXW, "", kArchiveListStyle, kArchiveList, WS_EX_CLIENTEDGE);

  grid_.Create(window_, kPictureGrid, instance_, font_);
  slot_count_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX, kSlotCountText);

  picture_view_.Create(window_, kPictureView, instance_, font_);
  picture_details_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX, kPictureDetailsText);
  code_caption_ = AddControl(WC_STATICW, texts::kCodeCaption, SS_LEFT | SS_NOPREFIX, kCodeCaption);
  code_ = AddControl(WC_STATICW, "", SS_CENTER | SS_NOPREFIX | SS_CENTERIMAGE, kCodeText);
  // Replaces the normal font AddControl gave.
  SendMessageW(code_, WM_SETFONT, reinterpret_cast<WPARAM>(code_font_), FALSE);
  block_details_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX, kBlockDetailsText);
  SendMessageW(block_details_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
  copy_button_ =
      AddControl(WC_BUTTONW, texts::kCopyButton, WS_TABSTOP | BS_PUSHBUTTON, kCopyButton);
  previous_button_ = AddControl(WC_BUTTONW, texts::kPreviousFrame, WS_TABSTOP | BS_PUSHBUTTON,
                                kPreviousFrameButton);
  play_button_ =
      AddControl(WC_BUTTONW, texts::kPlayButton, WS_TABSTOP | BS_PUSHBUTTON, kPlayButton);
  next_button_ =
      AddControl(WC_BUTTONW, texts::kNextFrame, WS_TABSTOP | BS_PUSHBUTTON, kNextFrameButton);
  AddControl(WC_STATICW, texts::kSpeedLabel, SS_RIGHT, kSpeedLabel);
  speed_combo_ =
      AddControl(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, kSpeedCombo);
  // The speed and zoom choices are filled here; the background choices are filled in Start, with
  // the remembered one chosen.
  FillSpeedChoices(speed_combo_);
  AddControl(WC_STATICW, texts::kZoomLabel, SS_RIGHT, kZoomLabel);
  zoom_combo_ = AddControl(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST, kZoomCombo);
  FillZoomChoices(zoom_combo_);
  AddControl(WC_STATICW, texts::kBackgroundLabel, SS_RIGHT, kBackgroundLabel);
  background_combo_ = AddControl(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST, kBackgroundCombo);
  // The table chooser explains the table chosen in its tooltip.
  tooltips_ = AddToolTip(window_, table_combo_, instance_);
  status_ = AddControl(WC_STATICW, "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kStatusText);
  // Both panes write their messages to the status line through this callback.
  monsters_.Create(window_, instance_, font_, [this](std::string_view text) { SetStatus(text); });
  items_.Create(window_, instance_, font_, [this](std::string_view text) { SetStatus(text); });
}

void PicturesWindow::Relayout() {
  // Nothing to place until CreateControls has run.
  if (archive_list_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right == 0 || client.bottom == 0) return;  // minimised
  // The places come in order from one layout: the general one first, then room for the monster
  // tables, then for the items strip when shown, then for the subject switches.
  PaneLayout layout = LayOutPanesForDpi(client.right, client.bottom, line_height_, dpi_);
  MonsterPlaces tables = MakeRoomForMonsters(layout, line_height_, dpi_);
  // Only the pane shown is placed; the hidden one keeps its old place.
  if (showing_items_) {
    const RECT strip = MakeRoomForItems(layout, tables, line_height_, dpi_);
    items_.Place(tables.pane, strip, line_height_, dpi_);
  } else {
    monsters_.Place(tables);
  }
  const SubjectSwitchPlaces switches = MakeRoomForSubjectSwitch(layout, line_height_, dpi_);
  const std::pair<int, const RECT*> places[] = {
      {kMonstersSwitch, &switches.monsters},
      {kItemsSwitch, &switches.items},
      {kOpenFolderButton, &layout.open_button},
      {kTableLabel, &layout.table_label},
      {kTableCombo, &layout.table_combo},
      {kGoToLabel, &layout.go_to_label},
      {kGoToEdit, &layout.go_to_edit},
      {kGoToButton, &layout.go_to_button},
      {kArchivesHeading, &layout.archives_heading},
      {kArchiveList, &layout.archive_list},
      {kPictureGrid, &layout.grid},
      {kSlotCountText, &layout.slot_count},
      {kPictureView, &layout.picture},
      {kPictureDetailsText, &layout.picture_details},
      {kCodeCaption, &layout.code_caption},
      {kCodeText, &layout.code},
      {kBlockDetailsText, &layout.block_details},
      {kCopyButton, &layout.copy_button},
      {kPlayButton, &layout.play_button},
      {kZoomLabel, &layout.zoom_label},
      {kZoomCombo, &layout.zoom_combo},
      {kStatusText, &layout.status},
      {kOpenFileButton, &layout.open_file_button},
      {kPreviousFrameButton, &layout.previous_button},
      {kNextFrameButton, &layout.next_button},
      {kSpeedLabel, &layout.speed_label},
      {kSpeedCombo, &layout.speed_combo},
      {kBackgroundLabel, &layout.background_label},
      {kBackgroundCombo, &layout.background_combo},
  };
  // Moved all at once, then the window and every control drawn again: a control moved without
  // being redrawn leaves its old picture (or black) behind until something covers the window.
  HDWP moves = BeginDeferWindowPos(static_cast<int>(std::size(places)));
  for (const auto& [id, box] : places) {
    // A failed DeferWindowPos returns null and drops the batch; the loop stops and
    // EndDeferWindowPos is skipped.
    if (moves == nullptr) break;
    moves = DeferWindowPos(moves, GetDlgItem(window_, id), nullptr, box->left, box->top,
                           box->right - box->left, box->bottom - box->top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void PicturesWindow::OnCommand(int id, int notification) {
  // Buttons act only on BN_CLICKED and combo boxes only on their change notifications; other
  // notifications from the same controls are ignored.
  switch (id) {
    case kOpenFolderButton:
      if (notification == BN_CLICKED) AskForFolder();
      break;
    case kOpenFileButton:
      if (notification == BN_CLICKED) AskForArchiveFile();
      break;
    case kPreviousFrameButton:
      if (notification == BN_CLICKED) StepFrames(-1);
      break;
    case kNextFrameButton:
      if (notification == BN_CLICKED) StepFrames(1);
      break;
    case kSpeedCombo:
      if (notification != CBN_SELCHANGE) break;
      // A new speed is saved at once; while playing, SetTimer with the same id replaces the
      // running timer, so the new interval applies from the next frame.
      browser::SaveFramesPerSecond(settings_,
                                   ChosenValue(speed_combo_, browser::kDefaultFramesPerSecond));
      if (playing_) {
        SetTimer(window_, kPlayTimer, static_cast<UINT>(FrameMillisecondsChosen()), nullptr);
      }
      break;
    case kBackgroundCombo:
      if (notification == CBN_SELCHANGE) OnBackgroundChosen();
      break;
    case kExportPictureCommand:
      // The two picture commands come from the picture view's context menu, sent as WM_COMMAND.
      ExportPicture();
      break;
    case kCopyPictureCommand:
      CopyPicture();
      break;
    case kGoToButton:
      if (notification == BN_CLICKED) GoTo();
      break;
    case kMonstersSwitch:
    case kItemsSwitch:
      // Both switches land here; the id tells which view is wanted.
      if (notification == BN_CLICKED) ShowItems(id == kItemsSwitch);
      break;
    case kCopyButton:
      if (notification == BN_CLICKED) CopyCode();
      break;
    case kPlayButton:
      if (notification == BN_CLICKED) TogglePlaying();
      break;
    case kArchiveList:
      if (notification == LBN_SELCHANGE) OnArchiveChosen();
      break;
    case kTableCombo:
      // A choice counts once it is made (not while the arrow keys walk the open list), and is
      // acted on after the combo box has finished closing, since it may open a dialog.
      if (notification == CBN_SELENDOK || (notification == CBN_SELCHANGE &&
                                           !SendMessageW(table_combo_, CB_GETDROPPEDSTATE, 0, 0))) {
        const LRESULT at = SendMessageW(table_combo_, CB_GETCURSEL, 0, 0);
        // Nothing is selected in the chooser.
        if (at < 0) break;
        const LPARAM data = SendMessageW(table_combo_, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
        // Marks a real request for the file dialog, which OnTableChosen consumes, so a choice
        // reported twice opens it once.
        if (data == kLoadTableItem) load_table_pending_ = true;
        // Posted rather than acted on now, so any dialog opens after the drop-down list has
        // closed.
        PostMessageW(window_, kTableChosen, 0, data);
      }
      break;
    case kZoomCombo:
      if (notification == CBN_SELCHANGE) {
        // The view and the saved setting both use the combo's value, with 1 if there is none.
        picture_view_.SetZoom(ChosenValue(zoom_combo_, 1));
        browser::SavePictureZoom(settings_, ChosenValue(zoom_combo_, 1));
      }
      break;
    default:
      break;
  }
}

bool PicturesWindow::PreTranslate(MSG& message) {
  // Only messages for this window or its controls are looked at; those for other windows pass
  // straight through.
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  if (message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL) {
    // The wheel scrolls the pane under the pointer, not the one with the focus.
    HWND under = WindowFromPoint(POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
    if (under != nullptr && under != message.hwnd && IsChild(window_, under)) {
      // Sent straight to the window under the pointer and then swallowed, so the focused window
      // does not scroll too.
      SendMessageW(under, message.message, message.wParam, message.lParam);
      return true;
    }
  }
  // The high bit of GetKeyState is set while the key is held.
  const bool control_down = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // ShortcutFor decides from the message, the Ctrl state, whether a text box has a selection, and
  // whether the message is for the go-to box or the grid; a text selection leaves Ctrl+C to copy
  // that text.
  const std::optional<Shortcut> shortcut =
      ShortcutFor(message.message, message.wParam, control_down, HasSelectedText(message.hwnd),
                  message.hwnd == go_to_edit_, message.hwnd == grid_.handle());
  // Keys in an open drop-down list belong to the list.
  bool list_open = false;
  for (HWND combo : {table_combo_, zoom_combo_, speed_combo_, background_combo_}) {
    // Each combo box is asked, so a list open in any one of them blocks every shortcut.
    list_open = list_open || SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  if (shortcut && !list_open) {
    RunShortcut(*shortcut);
    return true;
  }
  // IsDialogMessageW gives Tab, arrow keys and Enter their dialog handling among the controls;
  // when it handles a message, the loop skips TranslateMessage and DispatchMessageW.
  return IsDialogMessageW(window_, &message) != FALSE;
}

void PicturesWindow::RunShortcut(Shortcut shortcut) {
  switch (shortcut) {
    case Shortcut::CopyCode:
      CopyCode();
      break;
    case Shortcut::OpenFolder:
      AskForFolder();
      break;
    case Shortcut::GoTo:
      GoTo();
      break;
    // The key is eaten without doing anything, since the caller reports it handled.
    case Shortcut::Swallow:
      break;
  }
}

void PicturesWindow::OpenPath(const std::filesystem::path& path) {
  // Unlike Start's first read, this one runs on the window's thread, in the archive set currently
  // shown.
  OpenRead(browser::ReadPath(path, model_->archive_set()));
}

void PicturesWindow::OpenRead(browser::PathRead read) {
  // Playing stops before the model moves to another folder or archive.
  StopPlaying();
  // Copied first, as read is moved into the model.
  const std::filesystem::path path = read.path;
  if (const std::optional<std::string> problem = model_->Open(std::move(read))) {
    // A failed open is told in a message box and leaves the status as it was.
    ShowProblem(*problem);
    return;
  }
  SetStatus(browser::texts::OpenedText(path, model_->opened_path()));
}

void PicturesWindow::AskForFolder() {
  if (const auto folder = ChooseFolder(window_)) OpenPath(*folder);
}

void PicturesWindow::AskForArchiveFile() {
  if (const auto file = ChooseArchiveFile(window_)) OpenPath(*file);
}

void PicturesWindow::OnDrop(HDROP drop) {
  // Only the first of several dropped paths is used; the drop handle is freed right after.
  const std::optional<std::filesystem::path> dropped = FirstDroppedPath(drop);
  DragFinish(drop);
  if (dropped) {
    // Brought forward, as the drop came from another program's window.
    SetForegroundWindow(window_);
    if (browser::IsMonsterTableDrop(*dropped)) {
      // A server table opens as the table of the view shown.
      if (showing_items_) {
        items_.OpenTable(*dropped);
      } else {
        monsters_.OpenTable(*dropped);
      }
    } else {
      OpenPath(*dropped);
    }
  }
}

void PicturesWindow::OnArchiveChosen() {
  const LRESULT row = SendMessageW(archive_list_, LB_GETCURSEL, 0, 0);
  // No selection, or the row already shown: nothing to do, and playing continues.
  if (row < 0 || model_->current_row() == static_cast<std::size_t>(row)) return;
  StopPlaying();
  if (const std::optional<std::string> problem =
          model_->ChooseArchive(static_cast<std::size_t>(row))) {
    SetStatus(*problem);
    const auto current = model_->current_row();
    // On failure the list goes back to the current row, or to no selection (-1) if there is none.
    SendMessageW(archive_list_, LB_SETCURSEL,
                 current ? static_cast<WPARAM>(*current) : static_cast<WPARAM>(-1), 0);
  }
}

void PicturesWindow::FillTableCombo() {
  // Items are built in a fixed order: the built-in tables with their positions as data, then a
  // table loaded from a file with kTableFromFile, then the load-from-file entry; with three
  // built-ins and a file table, the file table is item 3, the load entry item 4, and 3 is
  // selected.
  const browser::TableChoice& chosen = model_->table();
  std::vector<std::pair<std::string, LPARAM>> items;
  LRESULT selected = -1;
  const std::vector<std::string> builtin = browser::BuiltinTableChoices();
  for (std::size_t i = 0; i < builtin.size(); ++i) {
    // A built-in is selected only while no file table is in use.
    if (!chosen.file && chosen.name == builtin[i]) selected = static_cast<LRESULT>(items.size());
    items.emplace_back(browser::texts::TableDisplayName(builtin[i]), static_cast<LPARAM>(i));
  }
  if (chosen.file) {
    selected = static_cast<LRESULT>(items.size());
    items.emplace_back(chosen.name, kTableFromFile);
  }
  items.emplace_back(browser::texts::kLoadTableFromFile, kLoadTableItem);

  // The items change only when a table file comes or goes; otherwise only the selection moves,
  // so that a choice being made in the open list is not disturbed.
  bool same = SendMessageW(table_combo_, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(items.size());
  for (std::size_t i = 0; same && i < items.size(); ++i) {
    std::wstring shown(
        static_cast<std::size_t>(SendMessageW(table_combo_, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(table_combo_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(shown.data()));
    same = std::wstring(shown.c_str()) == Wide(items[i].first);
  }
  if (!same) {
    // Any difference in count or text rebuilds the whole list.
    SendMessageW(table_combo_, CB_RESETCONTENT, 0, 0);
    for (const auto& [name, data] : items) {
      const LRESULT at =
          SendMessageW(table_combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
      // The data is set at the position CB_ADDSTRING returned, which is where the string actually
      // went.
      SendMessageW(table_combo_, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    }
  }
  // Set only when it differs, so an unchanged choice is not reselected; -1 clears the selection.
  if (SendMessageW(table_combo_, CB_GETCURSEL, 0, 0) != selected) {
    SendMessageW(table_combo_, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  // The tooltip is refreshed on every fill, as the table may have changed.
  ExplainTable();
}

void PicturesWindow::ExplainTable() {
  const browser::TableChoice& chosen = model_->table();
  // A file table's tooltip is its path; a built-in table's is its explanation text.
  SetToolTip(tooltips_, window_, table_combo_,
             chosen.file ? browser::PathToUtf8(*chosen.file)
                         : browser::texts::TableExplanation(chosen.name));
}

void PicturesWindow::OnTableChosen(LPARAM choice) {
  // A non-negative choice is a built-in table's position in BuiltinTableChoices.
  if (choice >= 0) {
    const std::string name = browser::BuiltinTableChoices().at(static_cast<std::size_t>(choice));
    const browser::TableChoice& current = model_->table();
    // Chosen again only if it differs, so picking the table already in use does not reload it.
    if (current.file || current.name != name) model_->ChooseBuiltinTable(name);
    // Clears any message about an earlier table.
    SetStatus("");
  } else if (choice == kLoadTableItem && load_table_pending_) {
    // One choice may be reported twice (changed, then confirmed): the file is asked for once.
    load_table_pending_ = false;
    // Cancelling the dialog loads nothing.
    if (const auto file = ChooseTableFile(window_)) {
      if (const auto error = model_->LoadTable(*file)) {
        const std::string text = browser::texts::TableFileErrorText(*error);
        SetStatus(text);
        // Shown both in the status line, where it stays, and in a message box.
        ShowProblem(text);
      } else {
        SetStatus("");
      }
    }
  }
  FillTableCombo();  // shows the table in use, also after a cancel or a failed load
}

void PicturesWindow::GoTo() {
  // Playing stops before the selection jumps.
  StopPlaying();
  if (const auto problem = model_->GoTo(Utf8(TextOf(go_to_edit_)))) {
    SetStatus(browser::texts::GoToProblemText(*problem));
    // A bad place beeps and keeps the text for correction.
    MessageBeep(MB_ICONWARNING);
    return;
  }
  SetStatus("");
  // The box keeps the focus, its text unselected: the next place is a small edit away, and
  // Ctrl+C copies the code of the picture gone to.
  const int end = GetWindowTextLengthW(go_to_edit_);
  // EM_SETSEL with start and end both at the length puts the caret at the end with nothing
  // selected, so HasSelectedText is false and Ctrl+C goes to the code.
  SendMessageW(go_to_edit_, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void PicturesWindow::CopyCode() {
  std::string text;
  // In the item view the copied text is the Looks number; in the monster view it is the selected
  // picture's code.
  if (showing_items_) {
    // An item's Looks is the picture's index in the item archives.
    const std::optional<std::int64_t> looks = browser::SelectedLooks(*model_);
    if (looks) text = std::to_string(*looks);
  } else if (const auto code = model_->selected_code()) {
    text = browser::CodeText(code->code);
  }
  if (text.empty()) {
    // Nothing to copy: a warning beep, and the clipboard is left alone.
    MessageBeep(MB_ICONWARNING);
    return;
  }
  if (CopyToClipboard(window_, Wide(text))) {
    // The status echoes what was copied, and only once the clipboard took it.
    SetStatus(std::string(browser::texts::kCopiedStatus) + text);
  }
}

void PicturesWindow::ShowItems(bool items) {
  // The switches are set first, even when the view is already the one asked for, so a call from
  // outside the buttons leaves them matching.
  SendMessageW(monsters_switch_, BM_SETCHECK, items ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageW(items_switch_, BM_SETCHECK, items ? BST_CHECKED : BST_UNCHECKED, 0);
  // Nothing more to do when the view does not change.
  if (showing_items_ == items) return;
  StopPlaying();
  showing_items_ = items;
  // A failing switch of archive set is reported, but the view still changes to the set asked for.
  if (const std::optional<std::string> problem = model_->SetArchiveSet(
          items ? browser::ArchiveSet::Items : browser::ArchiveSet::Monsters)) {
    SetStatus(*problem);
    ShowProblem(*problem);
  }
  SetText(GetDlgItem(window_, kArchivesHeading),
          items ? browser::texts::kItemArchivesHeading : browser::texts::kArchivesHeading);
  // Item Looks are indices, not codes: the code table chooser has nothing to do there.
  EnableWindow(table_combo_, !items);
  // Only one of the two panes is visible at a time, and Relayout places only that one.
  monsters_.SetVisible(!items);
  items_.SetVisible(items);
  Relayout();
  // The picture pane shows Looks or codes depending on the view.
  UpdatePicturePane();
}

void PicturesWindow::KeepTablesUpWithDisk() {
  // A message box or confirmation of the window disables it while its own loop still
  // dispatches this timer: nothing is read again behind it, nor inside a reading again.
  if (keeping_up_ || !IsWindowEnabled(window_)) return;
  keeping_up_ = true;
  monsters_.KeepUpWithDisk();
  items_.KeepUpWithDisk();
  keeping_up_ = false;
}

void PicturesWindow::TogglePlaying() {
  if (playing_) {
    StopPlaying();
    return;
  }
  // Playing needs a run of at least two frames and a selected picture; otherwise the button does
  // nothing.
  if (model_->AnimationFrames().size() < 2 || !model_->selection()) return;
  playing_ = true;
  SetText(play_button_, browser::texts::kStopButton);
  // The interval comes from the speed chosen.
  SetTimer(window_, kPlayTimer, static_cast<UINT>(FrameMillisecondsChosen()), nullptr);
}

int PicturesWindow::FrameMillisecondsChosen() const {
  // FrameMilliseconds turns the chosen frames per second into a timer interval.
  return browser::FrameMilliseconds(ChosenValue(speed_combo_, browser::kDefaultFramesPerSecond));
}

void PicturesWindow::StopPlaying() {
  // Does nothing while not playing, so callers use it before any change without checking.
  if (!playing_) return;
  playing_ = false;
  // No timer to kill once the window handle is cleared.
  if (window_ != nullptr) KillTimer(window_, kPlayTimer);
  SetText(play_button_, browser::texts::kPlayButton);
  if (model_) UpdatePicturePane();  // the selected picture and its details again
}

void PicturesWindow::NextFrame() {
  const browser::IndexRange run = model_->AnimationFrames();
  const auto shown = picture_view_.frame();
  // A run shorter than two frames, or nothing shown, ends playing.
  if (run.size() < 2 || !shown) {
    StopPlaying();
    return;
  }
  // A frame still decoding holds the animation until it arrives.
  if (!model_->FullPicture(*shown)) return;
  // StepFrame picks the next frame within the run from the one shown.
  const std::int64_t next = browser::StepFrame(run, *shown, 1);
  // Only the view moves: the selection, the grid and the code stay on the selected picture while
  // playing.
  picture_view_.Show(next);
  const archive::SlotHeader header = model_->current_archive()->Header(next);
  // The details show the frame on screen and its place in the run, joined with a wide space.
  SetText(picture_details_, browser::texts::PictureDetails(next, header) + "　" +
                                browser::texts::RunFrameText(next, run));
}

void PicturesWindow::StepFrames(int step) {
  const browser::IndexRange run = model_->AnimationFrames();
  const auto shown = picture_view_.frame();
  // No run or nothing shown: the step buttons do nothing.
  if (run.empty() || !shown) return;
  StopPlaying();
  // The step selects that picture: its details, code and grid cell follow, while the run and
  // its stage stay, so that the picture does not move in the pane.
  model_->Select(browser::StepFrame(run, *shown, step));
}

void PicturesWindow::OnBackgroundChosen() {
  // -1 stands for no choice, which is ignored.
  const int chosen = ChosenValue(background_combo_, -1);
  if (chosen < 0) return;
  // The combo's value is the background enum's numeric value.
  const auto background = static_cast<browser::PictureBackground>(chosen);
  picture_view_.SetBackground(background);
  browser::SavePictureBackground(settings_, background);
}

void PicturesWindow::ExportPicture() {
  const std::shared_ptr<const browser::Thumbnail> picture = picture_view_.ShownPicture();
  // Only a decoded picture in the view can be exported.
  if (!picture || !picture_view_.frame()) return;
  const auto row = model_->current_row();
  std::filesystem::path folder = model_->opened_path();
  std::error_code error;
  // The opened path may be an archive file rather than a folder; the dialog then starts in its
  // folder. The error_code overload keeps a failing check from throwing, and such a path counts as
  // not a folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    folder = folder.parent_path();
  // The suggested name comes from the current archive's name, or an empty one without a row, and
  // the frame's index.
  const std::string name = browser::texts::ExportFileName(row ? model_->archives()[*row].name : "",
                                                          *picture_view_.frame());
  const auto file = ChooseExportFile(window_, folder / browser::PathFromUtf8(name));
  if (!file) return;
  const std::string shown = browser::PathToUtf8(*file);
  // An encoding failure becomes a write error naming the file; otherwise the file is replaced with
  // a backup kept, and any problem from that comes back as text.
  const std::optional<std::vector<std::uint8_t>> png = EncodePng(*picture);
  const std::optional<std::string> problem =
      png ? browser::ReplaceFileKeepingBackup(*file, *png)
          : std::optional<std::string>(
                browser::texts::WriteFailedText(shown, browser::texts::kCannotEncodePng));
  if (problem) {
    // Problems go to both the status line and a message box.
    SetStatus(*problem);
    ShowProblem(*problem);
    return;
  }
  SetStatus(browser::texts::ExportedText(shown));
}

void PicturesWindow::CopyPicture() {
  const std::shared_ptr<const browser::Thumbnail> picture = picture_view_.ShownPicture();
  if (!picture || !picture_view_.frame()) return;
  // A clipboard failure is told in the status line with a beep.
  if (!CopyPictureToClipboard(window_, *picture)) {
    SetStatus(browser::texts::kCannotCopyPicture);
    MessageBeep(MB_ICONWARNING);
    return;
  }
  SetStatus(browser::texts::PictureCopiedText(*picture_view_.frame()));
}

void PicturesWindow::UpdatePicturePane() {
  namespace texts = browser::texts;
  const auto selection = model_->selection();
  const auto header = model_->selected_header();
  const auto code = model_->selected_code();
  // Details need both a selection and its header; otherwise the nothing-selected text is shown.
  SetText(picture_details_, selection && header ? texts::PictureDetails(*selection, *header)
                                                : std::string(texts::kNothingSelected));
  if (showing_items_) {
    // An item's Looks is the picture's index in the item archives.
    const std::optional<std::int64_t> looks = browser::SelectedLooks(*model_);
    SetText(code_caption_, texts::kLooksCaption);
    SetText(code_, looks ? std::to_string(*looks) : "");
    // The reason for having no Looks is shown only when a picture is selected but has none.
    SetText(block_details_, looks || !selection ? "" : std::string(texts::kNoLooksReason));
    EnableWindow(copy_button_, looks.has_value());
  } else {
    SetText(code_caption_, texts::CodeCaption(model_->table()));
    // Three cases: a code, a selected picture without one, or nothing selected.
    SetText(code_, code        ? browser::CodeText(code->code)
                   : selection ? std::string(texts::kNoCode)
                               : "");
    SetText(block_details_, code
                                ? texts::BlockDetails(model_->current_archive_number(), code->frame,
                                                      code->block.first, code->block.end)
                            : selection ? std::string(texts::kNoCodeReason)
                                        : "");
    // Copying is possible only when there is a code to copy.
    EnableWindow(copy_button_, code.has_value());
  }
  const bool playable = model_->AnimationFrames().size() > 1;
  // The play and step buttons need a run of more than one frame.
  for (HWND button : {play_button_, previous_button_, next_button_}) EnableWindow(button, playable);
  // While playing, the timer drives the view, so the selection is not pushed into it.
  if (!playing_) picture_view_.Show(selection);
}

void PicturesWindow::SetStatus(std::string_view utf8) { SetText(status_, utf8); }

void PicturesWindow::ShowProblem(std::string_view utf8) {
  MessageBoxW(window_, Wide(utf8).c_str(), Wide(browser::texts::kProblemTitle).c_str(),
              MB_OK | MB_ICONWARNING);
}

void PicturesWindow::SaveState() {
  WINDOWPLACEMENT placement{};
  // length must be set before GetWindowPlacement fills the structure.
  placement.length = sizeof placement;
  if (GetWindowPlacement(window_, &placement)) {
    // The normal position is the restored size and place, so a maximised window still remembers
    // where it goes when restored.
    const RECT& normal = placement.rcNormalPosition;
    remembered_.placement =
        browser::WindowPlacement{normal.left, normal.top, normal.right - normal.left,
                                 normal.bottom - normal.top, placement.showCmd == SW_SHOWMAXIMIZED};
  }
  // Only an open path is remembered, so closing without one keeps the folder remembered before.
  if (model_ && !model_->opened_path().empty()) remembered_.last_folder = model_->opened_path();
  // The built-in name is remembered only when no file table is in use, while table_file is written
  // whenever there is a model, so a built-in choice clears a remembered file.
  if (model_ && !model_->table().file) remembered_.table = model_->table().name;
  if (model_) remembered_.table_file = model_->table().file;
  browser::SaveRememberedState(settings_, remembered_);
}

// What the model reports.

void PicturesWindow::ArchiveListChanged() {
  // The whole archive list is refilled with the current row selected, and both panes learn that
  // the archives changed.
  FillArchiveList(archive_list_, model_->archives(), model_->current_row());
  monsters_.ArchivesChanged();
  items_.ArchivesChanged();
}

void PicturesWindow::ArchiveEntryChanged(std::size_t row) {
  UpdateArchiveItem(archive_list_, model_->archives(), row);
  // The slot count shown belongs to the current archive, so only its row refreshes it.
  if (model_->current_row() == row) ShowSlotCount();
}

void PicturesWindow::ShowSlotCount() {
  namespace texts = browser::texts;
  const auto row = model_->current_row();
  // The cases are checked in order: no path opened, no archives found, an archive shown, otherwise
  // empty.
  if (model_->opened_path().empty()) {
    SetText(slot_count_, texts::kNoFolderOpen);
  } else if (model_->archives().empty()) {
    SetText(slot_count_, texts::kNoArchives);
  } else if (model_->current_archive() && row) {
    SetText(slot_count_, texts::SlotCount(model_->slot_count(), model_->archives()[*row].census));
  } else {
    SetText(slot_count_, "");
  }
}

void PicturesWindow::ArchiveShown() {
  const auto row = model_->current_row();
  // The title names the archive shown, or none when no row is current.
  SetWindowTextW(
      window_,
      Wide(browser::texts::WindowTitle(
               row ? std::optional<std::string_view>(model_->archives()[*row].name) : std::nullopt))
          .c_str());
  SendMessageW(archive_list_, LB_SETCURSEL,
               row ? static_cast<WPARAM>(*row) : static_cast<WPARAM>(-1), 0);
  ShowSlotCount();
  // A new archive starts the grid from its top.
  grid_.Reset();
}

// A thumbnail arriving repaints only its cell.
void PicturesWindow::ThumbnailReady(std::int64_t index) { grid_.CellChanged(index); }

void PicturesWindow::PictureReady(std::int64_t index) {
  // A full picture arriving matters only if it is the frame in the view.
  if (picture_view_.frame() == index) picture_view_.Repaint();
}

void PicturesWindow::SelectionChanged() {
  SetStatus("");  // what it said was about the state before
  // Playing stops, so the view returns to the selected picture.
  StopPlaying();
  UpdatePicturePane();
  // The grid repaints to move its selection mark.
  grid_.Repaint();
  monsters_.PictureSelectionChanged();
  items_.PictureSelectionChanged();
}

void PicturesWindow::ScrollTo(std::int64_t index) { grid_.EnsureVisible(index); }

void PicturesWindow::TableChanged() {
  // A changed code table renames the chooser's entry, and changes the codes and caption in the
  // picture pane and the monster pane's codes.
  FillTableCombo();
  UpdatePicturePane();
  monsters_.CodeTableChanged();
}

}  // namespace pelorin::win32::pictures
