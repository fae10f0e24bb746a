// The monster list under the archive list: the button that opens the server's monster table,
// the filter box, the button that keeps only monsters without a picture, the list itself, and
// the buttons that set the selected monster's code to the selected picture's and undo it; and
// the line under the grid that names the monsters wearing the selected picture. One child
// window holds the controls; it draws what the MonsterSession holds and shows the monster's
// pictures in the grid.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/win32/window_class.h"
#include "browser/model/browser_model.h"
#include "browser/state/remembered_state.h"
#include "browser/tables/monster_session.h"
#include "browser/win32/monster_layout.h"
#include "browser/win32/table_outcomes.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {

class MonsterPane {
 public:
  static bool Register(HINSTANCE instance);

  MonsterPane() = default;
  MonsterPane(const MonsterPane&) = delete;
  MonsterPane& operator=(const MonsterPane&) = delete;

  // Makes the pane and the wearers' line as children of the main window.
  void Create(HWND parent, HINSTANCE instance, HFONT font, StatusLine status);
  void Attach(browser::BrowserModel& model, browser::SettingsStore& settings);
  void Place(const MonsterPlaces& places);
  // Shows or hides the pane and the wearers' line (hidden while the window shows items).
  void SetVisible(bool visible);

  // Opens the command line's table, else the one remembered from the last run; a mistake on
  // the command line is shown.
  void Start(const std::optional<std::filesystem::path>& command_line,
             const std::optional<std::string>& command_line_problem);
  // Opens a table and remembers it; a refusal is shown. False when it did not open.
  bool OpenTable(const std::filesystem::path& file);

  // What the window tells the pane.
  void ArchivesChanged();
  void CodeTableChanged();
  void PictureSelectionChanged();
  // Reads the open table again when another program changed it, keeping the selection, and
  // says so; not while a change or an undo of the pane runs.
  void KeepUpWithDisk();

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  HWND AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                  DWORD extended = 0);
  void Relayout();
  void UseFont(HFONT font);
  void OnCommand(int id, int notification);
  void AskForTable();
  void OnRowChosen();
  void SetCodeOfSelectedMonster();
  void UndoLastChange();
  void ReloadTable();
  void ShowOutcome(const browser::MonsterOutcome& outcome);
  TableReporting Reporting();
  // Says on the status line, painted at once, that a write waits for another one to end.
  void SayWaiting();
  void Refresh();
  void UpdateButtons();

  HWND pane_ = nullptr;
  HWND tooltips_ = nullptr;  // the undo button's
  HWND wearers_ = nullptr;
  HINSTANCE instance_ = nullptr;
  HFONT font_ = nullptr;
  HFONT bold_font_ = nullptr;
  int line_height_ = 16;
  int dpi_ = kStandardDpi;
  StatusLine status_;
  HWND table_name_ = nullptr, filter_ = nullptr, missing_only_ = nullptr, list_ = nullptr;
  HWND set_code_ = nullptr, undo_ = nullptr, hint_ = nullptr;
  RECT header_{};
  browser::BrowserModel* model_ = nullptr;
  browser::SettingsStore* settings_ = nullptr;
  browser::MonsterSession session_;
  bool refreshing_ = false;
  bool writing_ = false;
  std::string last_reload_refusal_;  // shown in a box once
};

}  // namespace pelorin::win32::pictures
