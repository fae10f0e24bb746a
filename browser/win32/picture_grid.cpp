/*
 * A custom window that draws an archive's slots as a scrolling grid of fixed-size cells, each a
 * thumbnail box above the slot's index. It keeps only the scroll position in pixels, the client
 * size and the column count. The slot count, selection, thumbnails and code table come from the
 * model. After each layout or scroll it tells the model the columns, the rows per page and the
 * visible range. Keys and clicks go to the model instead of changing the selection here. Private
 * messages answer questions about the first visible cell, a cell's centre, a block start, the
 * selection and how many visible thumbnails are ready.
 */
#include "browser/win32/picture_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/win32/window_class.h"
#include "browser/pictures/code_block.h"
#include "browser/pictures/grid_navigation.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/damaged_mark.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

constexpr wchar_t kClassName[] = L"PelorinPictureGrid";
constexpr int kPictureBox = browser::kThumbnailSide;
constexpr int kCellWidth = kPictureBox + 16;
constexpr int kIndexHeight = 18;
// A cell is 6 px of padding, the picture box, a 2 px gap, the index line and 4 px below it. A line
// scroll moves half a cell.
constexpr int kCellHeight = 6 + kPictureBox + 2 + kIndexHeight + 4;
constexpr int kWheelStep = kCellHeight / 2;

constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kWaiting = RGB(232, 232, 232);
constexpr COLORREF kEmptyFill = RGB(242, 242, 242);
constexpr COLORREF kSelectedFill = RGB(204, 228, 247);
constexpr COLORREF kSelectedEdge = RGB(0, 120, 215);
constexpr COLORREF kBlockEdge = RGB(224, 128, 0);
constexpr int kBlockDivider = 3;
constexpr COLORREF kDamaged = RGB(200, 30, 30);

std::optional<browser::NavigationKey> NavigationFor(WPARAM key) {
  switch (key) {
    case VK_LEFT:
      return browser::NavigationKey::Left;
    case VK_RIGHT:
      return browser::NavigationKey::Right;
    case VK_UP:
      return browser::NavigationKey::Up;
    case VK_DOWN:
      return browser::NavigationKey::Down;
    case VK_PRIOR:
      return browser::NavigationKey::PageUp;
    case VK_NEXT:
      return browser::NavigationKey::PageDown;
    case VK_HOME:
      return browser::NavigationKey::Home;
    case VK_END:
      return browser::NavigationKey::End;
    default:
      return std::nullopt;
  }
}

void FillRectangle(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Draws `thickness` nested 1 px outlines, shrinking inward after each one, so a thick frame stays
// inside the rectangle.
void Frame(HDC dc, RECT rect, COLORREF colour, int thickness) {
  for (int i = 0; i < thickness; ++i) {
    SetDCBrushColor(dc, colour);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    InflateRect(&rect, -1, -1);
  }
}

void CentredText(HDC dc, RECT rect, std::wstring_view text, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

bool PictureGrid::Register(HINSTANCE instance) {
  WNDCLASSEXW type =
      WindowClass(instance, RoutedWindowProcedure<PictureGrid, &PictureGrid::window_>, kClassName);
  // CS_DBLCLKS makes double clicks arrive as WM_LBUTTONDBLCLK, which Handle treats as a click. The
  // redraw styles repaint everything on a resize, because the spacing between cells depends on the
  // width.
  type.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  return RegisterWindowClass(type);
}

void PictureGrid::Create(HWND parent, int id, HINSTANCE instance, HFONT font) {
  font_ = font;
  // `this` travels as the creation parameter so that RoutedWindowProcedure can route messages to
  // Handle. The real size arrives with the first WM_SIZE.
  CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"",
                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 0, 0, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
}

std::int64_t PictureGrid::count() const { return model_ ? model_->slot_count() : 0; }

// This is a ceiling division: 10 slots over 4 columns make 3 rows. It relies on Relayout keeping
// columns_ at least 1.
std::int64_t PictureGrid::rows() const { return (count() + columns_ - 1) / columns_; }

// This is the scroll position at which the last row's bottom meets the window's bottom. It is 0
// when every row fits.
std::int64_t PictureGrid::max_top() const {
  return std::max<std::int64_t>(0, rows() * kCellHeight - height_);
}

RECT PictureGrid::CellRect(std::int64_t index) const {
  // Cells spread evenly across the width, whatever is left shared between the columns.
  const int spare = std::max(0, width_ - columns_ * kCellWidth) / (columns_ + 1);
  const int column = static_cast<int>(index % columns_);
  const std::int64_t row = index / columns_;
  const int left = spare + column * (kCellWidth + spare);
  // The position is relative to the window, so a row partly scrolled out of view has a negative
  // top.
  const int top = static_cast<int>(row * kCellHeight - top_);
  return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

std::optional<std::int64_t> PictureGrid::CellAt(int x, int y) const {
  // The row comes from the pixel position, then x is tested against each cell in that row. Points
  // in the gaps between cells or past the last slot give none.
  const std::int64_t row = (top_ + y) / kCellHeight;
  const std::int64_t first = row * columns_;
  for (std::int64_t index = first; index < std::min(first + columns_, count()); ++index) {
    const RECT cell = CellRect(index);
    if (x >= cell.left && x < cell.right) return index;
  }
  return std::nullopt;
}

browser::IndexRange PictureGrid::CellsOnScreen() const {
  browser::GridShape shape{count(), columns_, 1};
  return browser::VisibleCells(shape, top_, height_, kCellHeight);
}

void PictureGrid::Relayout() {
  RECT client{};
  GetClientRect(window_, &client);
  // The old shape is taken before the size changes, so that TopAfterRelayout can compare the old
  // layout with the new one.
  const browser::GridScroll before{count(), columns_, top_, height_};
  width_ = client.right;
  height_ = client.bottom;
  // At least one column is kept even when the window is narrower than a cell.
  columns_ = std::max(1, width_ / kCellWidth);
  // Maximising or restoring keeps the selection (or the first row seen) where it was.
  top_ = browser::TopAfterRelayout(before, columns_, height_,
                                   model_ ? model_->selection() : std::nullopt, kCellHeight);
  UpdateScrollBar();
  ReportVisible();
}

void PictureGrid::Reset() {
  top_ = 0;
  wheel_rest_ = 0;
  Relayout();
  InvalidateRect(window_, nullptr, FALSE);
}

void PictureGrid::UpdateScrollBar() {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The range is in pixels, with nMax being the last pixel. A page of one window height keeps the
  // thumb proportional. SIF_DISABLENOSCROLL keeps the bar visible but disabled when everything
  // fits.
  info.nMax = static_cast<int>(std::max<std::int64_t>(0, rows() * kCellHeight - 1));
  info.nPage = static_cast<UINT>(std::max(0, height_));
  info.nPos = static_cast<int>(top_);
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void PictureGrid::ReportVisible() {
  if (!model_) return;
  // Rows per page counts only whole cells, and is at least 1.
  model_->SetGridShape(columns_, std::max(1, height_ / kCellHeight));
  model_->SetVisibleRange(CellsOnScreen());
}

void PictureGrid::ScrollToPixel(std::int64_t top) {
  // The position is clamped to the scroll range. An unchanged position skips the update and the
  // repaint.
  top = std::clamp<std::int64_t>(top, 0, max_top());
  if (top == top_) return;
  top_ = top;
  UpdateScrollBar();
  ReportVisible();
  InvalidateRect(window_, nullptr, FALSE);
}

void PictureGrid::CellChanged(std::int64_t index) {
  // A cell off screen needs no repaint, because it is drawn when it scrolls into view.
  if (!CellsOnScreen().Contains(index)) return;
  const RECT cell = CellRect(index);
  InvalidateRect(window_, &cell, FALSE);
}

// Counts the visible cells whose thumbnail the model already holds. This is the answer to
// kGridCellsDrawn.
int PictureGrid::CellsReady() {
  if (!model_) return 0;
  int ready = 0;
  const browser::IndexRange cells = CellsOnScreen();
  for (std::int64_t index = cells.first; index < cells.end; ++index) {
    if (model_->ThumbnailAt(index)) ++ready;
  }
  return ready;
}

void PictureGrid::Repaint() { InvalidateRect(window_, nullptr, FALSE); }

// Scrolls as little as possible. A row above the view is brought to the top edge, and a row below
// it to the bottom edge. An index out of range is ignored.
void PictureGrid::EnsureVisible(std::int64_t index) {
  if (index < 0 || index >= count()) return;
  const std::int64_t cell_top = (index / columns_) * kCellHeight;
  if (cell_top < top_) {
    ScrollToPixel(cell_top);
  } else if (cell_top + kCellHeight > top_ + height_) {
    ScrollToPixel(cell_top + kCellHeight - height_);
  }
}

void PictureGrid::OnVerticalScroll(WPARAM wparam) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, SB_VERT, &info);
  // Starts from top_, and ScrollToPixel clamps the result, so a line up at position 0 stays at 0.
  std::int64_t top = top_;
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      top -= kWheelStep;
      break;
    case SB_LINEDOWN:
      top += kWheelStep;
      break;
    case SB_PAGEUP:
      top -= height_;
      break;
    case SB_PAGEDOWN:
      top += height_;
      break;
    case SB_THUMBTRACK:
      // The position comes from GetScrollInfo rather than the message, whose position field
      // carries only 16 bits.
      top = info.nTrackPos;
      break;
    case SB_THUMBPOSITION:
      top = info.nPos;
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = max_top();
      break;
    default:
      return;
  }
  ScrollToPixel(top);
}

void PictureGrid::OnKey(WPARAM key) {
  if (const auto navigation = NavigationFor(key); navigation && model_) {
    model_->PressKey(*navigation);
  }
}

void PictureGrid::Paint(HDC target, const RECT& dirty) {
  // Drawn off screen first so that scrolling does not flicker.
  const int width = std::max(1, width_), height = std::max(1, height_);
  // The whole client area is drawn into a memory bitmap, and only the dirty rectangle is copied to
  // the screen.
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  FillRectangle(dc, RECT{0, 0, width, height}, kBackground);
  const browser::IndexRange cells = CellsOnScreen();
  for (std::int64_t index = cells.first; index < cells.end; ++index) {
    RECT cell = CellRect(index), overlap{};
    // Only cells that touch the dirty rectangle are drawn. The rest of the bitmap stays as
    // background but is never copied.
    if (IntersectRect(&overlap, &cell, &dirty)) PaintCell(dc, index);
  }
  BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc,
         dirty.left, dirty.top, SRCCOPY);
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void PictureGrid::PaintCell(HDC dc, std::int64_t index) {
  const RECT cell = CellRect(index);
  const bool selected = model_->selection() == index;
  if (selected) FillRectangle(dc, cell, kSelectedFill);
  const int box_left = cell.left + (kCellWidth - kPictureBox) / 2;
  const int box_top = cell.top + 6;
  const RECT box{box_left, box_top, box_left + kPictureBox, box_top + kPictureBox};

  const std::shared_ptr<const browser::Thumbnail> thumbnail = model_->ThumbnailAt(index);
  if (!thumbnail) {
    FillRectangle(dc, box, kWaiting);
  } else {
    switch (thumbnail->state) {
      case archive::SlotState::Picture: {
        // The thumbnail is centred in the box when it is smaller than the box.
        const DevicePixels pixels = OverCheckerboard(*thumbnail);
        DrawPixels(dc, box.left + (kPictureBox - pixels.width) / 2,
                   box.top + (kPictureBox - pixels.height) / 2, pixels);
        break;
      }
      case archive::SlotState::Empty:
        FillRectangle(dc, box, kEmptyFill);
        Frame(dc, box, RGB(210, 210, 210), 1);
        CentredText(dc, box, Wide(browser::texts::kEmptySlot), RGB(150, 150, 150));
        break;
      case archive::SlotState::Damaged:
        FillRectangle(dc, box, RGB(255, 235, 235));
        DrawDamagedMark(dc, box, Wide(browser::texts::kDamagedSlot), kDamaged);
        break;
    }
  }
  const RECT index_line{cell.left, box.bottom + 2, cell.right, box.bottom + 2 + kIndexHeight};
  CentredText(dc, index_line, std::to_wstring(index), selected ? kSelectedEdge : RGB(60, 60, 60));
  if (selected) Frame(dc, cell, kSelectedEdge, 3);
  // The block mark is drawn last, so it lies over the selection's frame.
  if (const std::optional<int> code = BlockStartingAt(index)) PaintBlockMark(dc, cell, *code);
}

std::optional<int> PictureGrid::BlockStartingAt(std::int64_t index) const {
  if (!model_) return std::nullopt;
  // Asks the code table whether a block of the current archive starts at this slot, and if so for
  // its code.
  return browser::CodeStartingAt(model_->table().table, model_->current_archive_number(), index,
                                 model_->slot_count());
}

void PictureGrid::PaintBlockMark(HDC dc, const RECT& cell, int code) {
  // A divider on the cell's left and the code on a tag in its top-left corner.
  FillRectangle(dc, RECT{cell.left, cell.top, cell.left + kBlockDivider, cell.bottom}, kBlockEdge);
  const std::wstring text = Wide(browser::texts::BlockStartMark(code));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The tag is the text's size plus 6 px across and 2 px down.
  RECT tag{cell.left + kBlockDivider, cell.top, cell.left + kBlockDivider + size.cx + 6,
           cell.top + size.cy + 2};
  FillRectangle(dc, tag, kBlockEdge);
  CentredText(dc, tag, text, RGB(255, 255, 255));
}

LRESULT PictureGrid::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Relayout();
      return 0;
    case WM_ERASEBKGND:
      // Returning 1 skips the erase. Paint fills the whole dirty area itself, so erasing first
      // would only flicker.
      return 1;
    case WM_SETFONT:  // another DPI
      font_ = reinterpret_cast<HFONT>(wparam);
      // The low word of lparam is WM_SETFONT's redraw flag.
      if (LOWORD(lparam) != 0) Repaint();
      return 0;
    case WM_PAINT: {
      // The first paint waits a moment for the first screen's thumbnails, which the workers
      // began while the window was shown, rather than drawing them a paint later.
      if (model_ && !std::exchange(painted_, true)) {
        model_->AwaitVisibleThumbnails(model_->options().first_paint_wait);
      }
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      if (model_) Paint(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_VSCROLL:
      OnVerticalScroll(wparam);
      return 0;
    case WM_MOUSEWHEEL: {
      // Partial deltas from fine-grained wheels add up until they reach a notch. Two deltas of 60
      // make one notch of 120, and any remainder is kept with its sign. Turning the wheel away
      // from the user gives a positive delta, which moves top_ up.
      wheel_rest_ += GET_WHEEL_DELTA_WPARAM(wparam);
      const int notches = wheel_rest_ / WHEEL_DELTA;
      wheel_rest_ -= notches * WHEEL_DELTA;
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      // A line of the system's setting is a row of cells.
      ScrollToPixel(
          top_ - static_cast<std::int64_t>(notches) *
                     (lines == WHEEL_PAGESCROLL ? height_ : kCellHeight * static_cast<int>(lines)));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Focus is taken even when the click misses every cell, so the arrow keys reach the grid
      // afterwards.
      SetFocus(window_);
      if (auto index = CellAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); index && model_) {
        model_->Select(*index);
      }
      return 0;
    }
    case WM_KEYDOWN:
      OnKey(wparam);
      return 0;
    case WM_GETDLGCODE:
      // Asking for the arrows keeps a dialog's navigation from taking them away from the grid.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (model_ && model_->selection()) CellChanged(*model_->selection());
      return 0;
    case kGridFirstVisible: {
      const browser::IndexRange cells = CellsOnScreen();
      // Returns −1 when no cell is visible.
      return cells.empty() ? -1 : static_cast<LRESULT>(cells.first);
    }
    case kGridCellCentre: {
      const auto index = static_cast<std::int64_t>(wparam);
      if (index < 0 || index >= count()) return -1;
      const RECT cell = CellRect(index);
      // Answers only for a fully visible cell, and −1 otherwise. The centre is packed with x in
      // the low 16 bits and y above: a cell {10, 0, 110, 130} gives 60 | 65 << 16.
      if (cell.top < 0 || cell.bottom > height_) return -1;
      return ((cell.left + cell.right) / 2) | (((cell.top + cell.bottom) / 2) << 16);
    }
    case kGridBlockStart: {
      const std::optional<int> code = BlockStartingAt(static_cast<std::int64_t>(wparam));
      return code ? static_cast<LRESULT>(*code) : -1;
    }
    case kGridSelection:
      // Returns −1 when nothing is selected or no model is attached.
      return model_ && model_->selection() ? static_cast<LRESULT>(*model_->selection()) : -1;
    case kGridCellsDrawn:
      return CellsReady();
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace pelorin::win32::pictures
