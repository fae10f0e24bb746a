// The picture browser's main window: it builds the controls, lays them out, forwards what the
// user does to the model and draws what the model reports (it is the model's BrowserView).
#pragma once

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <filesystem>
#include <memory>
#include <optional>

#include "app/win32/window_class.h"
#include "browser/model/browser_model.h"
#include "browser/state/remembered_state.h"
#include "browser/win32/item_pane.h"
#include "browser/win32/monster_pane.h"
#include "browser/win32/picture_grid.h"
#include "browser/win32/picture_view.h"
#include "browser/win32/shortcuts.h"

namespace pelorin::win32::pictures {

class PicturesWindow : public browser::BrowserView {
 public:
  PicturesWindow(HINSTANCE instance, browser::SettingsStore& settings);
  ~PicturesWindow() override;
  PicturesWindow(const PicturesWindow&) = delete;
  PicturesWindow& operator=(const PicturesWindow&) = delete;

  // Creates and shows the window, then opens the command line's path, else the remembered
  // folder, else asks for a folder. False when the window could not be made.
  bool Start(const std::optional<std::filesystem::path>& command_line, int show);
  HWND handle() const { return window_; }
  // For the benchmark.
  const browser::BrowserModel& model() const { return *model_; }
  HWND grid_handle() const { return grid_.handle(); }
  MonsterPane& monsters() { return monsters_; }
  ItemPane& items() { return items_; }
  // Shows the items (the item archives, the item list and the strip under the grid) or the
  // monsters, as the 怪物/物品 switch does.
  void ShowItems(bool items);
  bool showing_items() const { return showing_items_; }

  // A queued message of this thread, before it is dispatched: true when it was used up here.
  bool PreTranslate(MSG& message);

  // browser::BrowserView
  void ArchiveListChanged() override;
  void ArchiveEntryChanged(std::size_t row) override;
  void ArchiveShown() override;
  void ThumbnailReady(std::int64_t index) override;
  void PictureReady(std::int64_t index) override;
  void SelectionChanged() override;
  void ScrollTo(std::int64_t index) override;
  void TableChanged() override;

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  HWND AddControl(const wchar_t* kind, std::string_view text, DWORD style, int id,
                  DWORD extended = 0);
  void Relayout();
  // The fonts for dpi_, given to every control.
  void UseFontsForDpi();
  void OnCommand(int id, int notification);

  void OpenPath(const std::filesystem::path& path);
  void OpenRead(browser::PathRead read);  // the same with the path already read
  void AskForFolder();
  void AskForArchiveFile();
  void OnDrop(HDROP drop);
  void OnArchiveChosen();
  // A built-in table's place in the chooser, or asking for a table file.
  void OnTableChosen(LPARAM choice);
  void FillTableCombo();
  void GoTo();
  void CopyCode();
  // Every few seconds: the open tables read again when another program changed them.
  void KeepTablesUpWithDisk();
  void TogglePlaying();
  void StopPlaying();
  void NextFrame();
  // Selects the picture `step` frames away in the run from the one shown (wrapping).
  void StepFrames(int step);
  int FrameMillisecondsChosen() const;
  void OnBackgroundChosen();
  void ExportPicture();
  void CopyPicture();
  void ExplainTable();
  void UpdatePicturePane();
  void SetStatus(std::string_view utf8);
  void ShowSlotCount();
  void ShowProblem(std::string_view utf8);
  void SaveState();
  void RunShortcut(Shortcut shortcut);

  HINSTANCE instance_;
  browser::SettingsStore& settings_;
  browser::RememberedState remembered_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT small_font_ = nullptr;
  HFONT code_font_ = nullptr;
  int line_height_ = 16;
  int dpi_ = 96;

  HWND open_button_ = nullptr, table_combo_ = nullptr, go_to_edit_ = nullptr;
  HWND archive_list_ = nullptr, slot_count_ = nullptr, picture_details_ = nullptr;
  HWND code_caption_ = nullptr, code_ = nullptr, block_details_ = nullptr, copy_button_ = nullptr;
  HWND play_button_ = nullptr, zoom_combo_ = nullptr, status_ = nullptr;
  HWND previous_button_ = nullptr, next_button_ = nullptr, speed_combo_ = nullptr;
  HWND background_combo_ = nullptr, tooltips_ = nullptr;
  HWND monsters_switch_ = nullptr, items_switch_ = nullptr;
  PictureGrid grid_;
  PictureView picture_view_;
  MonsterPane monsters_;
  ItemPane items_;
  bool showing_items_ = false;

  bool playing_ = false;
  bool keeping_up_ = false;
  bool load_table_pending_ = false;
  std::unique_ptr<browser::BrowserModel> model_;  // last: it calls back into the members above
};

}  // namespace pelorin::win32::pictures
