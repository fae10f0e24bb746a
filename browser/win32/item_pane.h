// The item list in the place of the monster list while the window shows items: the button that
// opens the server's item table, the filter box, the button that keeps only items without a bag
// picture, the list (sorted by a click on a column's header), and the buttons that set the
// selected item's Looks to the selected picture's index and undo it; and, under the grid, the
// strip with the selected Looks in the three item archives. One child window holds the
// controls; it draws what the ItemSession holds and shows the item's Looks in the grid.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/win32/window_class.h"
#include "browser/model/browser_model.h"
#include "browser/state/remembered_state.h"
#include "browser/tables/item_session.h"
#include "browser/win32/item_pictures_strip.h"
#include "browser/win32/table_outcomes.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {

class ItemPane {
 public:
  static bool Register(HINSTANCE instance);

  ItemPane() = default;
  ItemPane(const ItemPane&) = delete;
  ItemPane& operator=(const ItemPane&) = delete;

  // Makes the pane and the strip as children of the main window, both hidden.
  void Create(HWND parent, HINSTANCE instance, HFONT font, StatusLine status);
  void Attach(browser::BrowserModel& model, browser::SettingsStore& settings);
  // `pane` and `strip` in the main window's client coordinates, device pixels at `dpi`.
  void Place(const RECT& pane, const RECT& strip, int line, int dpi);
  void SetVisible(bool visible);

  // Opens the command line's item table, else the one remembered from the last run.
  void Start(const std::optional<std::filesystem::path>& command_line = std::nullopt);
  // Opens a table and remembers it; a refusal is shown. False when it did not open.
  bool OpenTable(const std::filesystem::path& file);

  // What the window tells the pane.
  void ArchivesChanged();
  void PictureSelectionChanged();
  // Reads the open table again when another program changed it, keeping the selection, and
  // says so; not while a change or an undo of the pane runs.
  void KeepUpWithDisk();

  browser::ItemSession& session() { return session_; }

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnNotify(NMHDR& notice);
  HWND AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                  DWORD extended = 0);
  void Relayout();
  void UseFont(HFONT font);
  void OnCommand(int id, int notification);
  void AskForTable();
  void OnRowChosen();
  void SortByColumn(int list_column);
  void SetLooksOfSelectedItem();
  void UndoLastChange();
  void ReloadTable();
  TableReporting Reporting();
  void ShowOutcome(const browser::ItemOutcome& outcome);
  void SayWaiting();
  void Refresh();
  void UpdateButtons();

  HWND pane_ = nullptr;
  HWND tooltips_ = nullptr;  // the undo button's
  ItemPicturesStrip strip_;
  HINSTANCE instance_ = nullptr;
  HFONT font_ = nullptr;
  int line_height_ = 16;
  int dpi_ = kStandardDpi;
  StatusLine status_;
  HWND table_name_ = nullptr, filter_ = nullptr, missing_only_ = nullptr, list_ = nullptr;
  HWND set_looks_ = nullptr, undo_ = nullptr, hint_ = nullptr;
  browser::BrowserModel* model_ = nullptr;
  browser::SettingsStore* settings_ = nullptr;
  browser::ItemSession session_;
  bool refreshing_ = false;
  bool writing_ = false;
  std::string last_reload_refusal_;  // shown in a box once
};

}  // namespace pelorin::win32::pictures
