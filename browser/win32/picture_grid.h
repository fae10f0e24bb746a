// The middle pane: every slot of the archive as a cell with its thumbnail on a checkerboard and
// its index underneath, drawn by one window (no window per cell) that scrolls by pixels. It
// tells the model which cells are on screen and forwards clicks and keys; what a cell shows
// comes from the model.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "app/win32/window_class.h"
#include "browser/model/browser_model.h"

namespace pelorin::win32::pictures {

class PictureGrid {
 public:
  static bool Register(HINSTANCE instance);

  PictureGrid() = default;
  PictureGrid(const PictureGrid&) = delete;
  PictureGrid& operator=(const PictureGrid&) = delete;

  void Create(HWND parent, int id, HINSTANCE instance, HFONT font);
  void Attach(browser::BrowserModel& model) { model_ = &model; }
  HWND handle() const { return window_; }

  // Another archive: back to the top.
  void Reset();
  void CellChanged(std::int64_t index);
  void Repaint();
  void EnsureVisible(std::int64_t index);

 private:
  template <class Owner, HWND Owner::*kWindow>
  friend LRESULT CALLBACK win32::RoutedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  std::int64_t count() const;
  std::int64_t rows() const;
  std::int64_t max_top() const;
  RECT CellRect(std::int64_t index) const;  // in client coordinates
  std::optional<std::int64_t> CellAt(int x, int y) const;
  browser::IndexRange CellsOnScreen() const;

  void Relayout();
  void ScrollToPixel(std::int64_t top);
  void UpdateScrollBar();
  void ReportVisible();
  void Paint(HDC dc, const RECT& dirty);
  void PaintCell(HDC dc, std::int64_t index);
  // The code whose block begins at the cell, which then carries the block's mark.
  std::optional<int> BlockStartingAt(std::int64_t index) const;
  void PaintBlockMark(HDC dc, const RECT& cell, int code);
  void OnKey(WPARAM key);
  // Cells on screen whose thumbnail (or empty or damaged mark) is ready to draw.
  int CellsReady();
  void OnVerticalScroll(WPARAM wparam);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  browser::BrowserModel* model_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int columns_ = 1;
  std::int64_t top_ = 0;  // the pixel row at the top of the window
  int wheel_rest_ = 0;
  bool painted_ = false;
};

}  // namespace pelorin::win32::pictures
