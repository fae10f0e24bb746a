/*
 * Draws one archive frame, enlarged by a whole-number zoom or fitted to the pane, into an
 * off-screen bitmap that is then copied to the window, and scrolls it with bars, wheel and mouse
 * drag. The scroll position scroll_ is the shared state. UpdateScrollBars sets the bars' ranges
 * and clamps it whenever the picture, zoom or pane size changes. ScrollTo moves it for the bar,
 * wheel and drag handlers, and Paint reads it to place the picture. The context menu's commands
 * are not run here but sent to the parent window as WM_COMMAND.
 */
#include "browser/win32/picture_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/win32/window_class.h"
#include "browser/pictures/picture_zoom.h"
#include "browser/pictures/play_run.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

constexpr wchar_t kClassName[] = L"PelorinPictureView";
constexpr COLORREF kBackground = RGB(245, 245, 245);
// A scroll bar's arrow, or one line of the wheel, moves the picture by this many pixels.
constexpr int kLineStep = 20;

browser::PixelPoint PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

}  // namespace

bool PictureView::Register(HINSTANCE instance) {
  WNDCLASSEXW type =
      WindowClass(instance, RoutedWindowProcedure<PictureView, &PictureView::window_>, kClassName);
  // Whole-window redraw on any resize, since a centred picture moves when the pane changes in
  // either direction.
  type.style = CS_HREDRAW | CS_VREDRAW;
  return RegisterWindowClass(type);
}

void PictureView::Create(HWND parent, int id, HINSTANCE instance, HFONT font) {
  font_ = font;
  // Starts at a placeholder 10 by 10 size; the parent's layout gives it its real place.
  CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"",
                  WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  // Gives the bars a state for the still empty view from the start.
  UpdateScrollBars();
}

void PictureView::Show(std::optional<std::int64_t> frame) {
  frame_ = frame;
  // Repaint also recomputes the bars, since another frame can have another size.
  Repaint();
}

std::shared_ptr<const browser::Thumbnail> PictureView::ShownPicture() const {
  // Null with no model attached or no frame chosen; otherwise only a slot holding a decoded
  // picture counts, so empty and damaged slots, and one whose picture is not yet there (null from
  // FullPicture), give null.
  if (!model_ || !frame_) return nullptr;
  std::shared_ptr<const browser::Thumbnail> picture = model_->FullPicture(*frame_);
  if (!picture || picture->state != archive::SlotState::Picture) return nullptr;
  return picture;
}

void PictureView::SetZoom(int zoom) {
  // The fit value passes unchanged; any other is held to 1..kLargestZoom, so 0 becomes 1 and a
  // value above the largest becomes the largest.
  zoom_ = zoom == browser::kFitZoom ? zoom : std::clamp(zoom, 1, browser::kLargestZoom);
  Repaint();
}

void PictureView::SetBackground(browser::PictureBackground background) {
  background_ = background;
  Repaint();
}

void PictureView::Repaint() {
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, FALSE);
}

browser::PixelSize PictureView::PictureSize() const {
  const std::shared_ptr<const browser::Thumbnail> picture = ShownPicture();
  // The fit zoom scales the picture to the pane, so it reports 0 by 0 and never asks for bars.
  if (!picture || zoom_ == browser::kFitZoom) return {};
  const browser::StagedFrame staged = browser::PlaceFrame(
      model_->play_stage(), {picture->width, picture->height, picture->x, picture->y});
  // Measured on the run's stage rather than the bare frame, so every frame of a run gets the same
  // scrolled size; a stage of 100 by 80 at zoom 3 gives 300 by 240.
  return {staged.stage.width * zoom_, staged.stage.height * zoom_};
}

browser::PixelSize PictureView::ViewSize() const {
  RECT client{};
  GetClientRect(window_, &client);
  // The client area, which excludes any bars shown.
  return {client.right, client.bottom};
}

void PictureView::UpdateScrollBars() {
  // Showing or hiding a bar resizes the client area, which comes back here.
  if (window_ == nullptr || updating_bars_) return;
  // Stays set until the end, so the WM_SIZE that showing or hiding a bar causes returns at once
  // instead of recursing.
  updating_bars_ = true;
  RECT client{};
  GetClientRect(window_, &client);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
  const int bar_height = GetSystemMetrics(SM_CYHSCROLL);
  // The pane without any bar.
  const browser::PixelSize pane{client.right + ((style & WS_VSCROLL) ? bar_width : 0),
                                client.bottom + ((style & WS_HSCROLL) ? bar_height : 0)};
  const browser::PixelSize picture = PictureSize();
  // BarsFor decides which bars the picture needs in the full pane and what view is left; the
  // scroll position is then held within that view's limits, so shrinking the picture or growing
  // the pane pulls it back.
  const browser::PaneBars bars = browser::BarsFor(picture, pane, bar_width);
  scroll_ = browser::ClampScroll(picture, bars.view, scroll_);
  const auto set_bar = [&](int bar, bool shown, int length, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Scroll ranges are inclusive, so a picture 800 pixels wide gives 0..799 with a page of the
    // visible width; a hidden bar gets 0..0, page 1, position 0.
    info.nMax = shown ? length - 1 : 0;
    info.nPage = shown ? static_cast<UINT>(page) : 1;
    info.nPos = shown ? position : 0;
    SetScrollInfo(window_, bar, &info, TRUE);
    // Range first, then visibility: ShowScrollBar can resize the client area, which the guard
    // above absorbs.
    ShowScrollBar(window_, bar, shown ? TRUE : FALSE);
  };
  set_bar(SB_HORZ, bars.horizontal, picture.width, bars.view.width, scroll_.x);
  set_bar(SB_VERT, bars.vertical, picture.height, bars.view.height, scroll_.y);
  updating_bars_ = false;
}

void PictureView::ScrollTo(browser::PixelPoint wanted) {
  // Clamped against the current picture and client size, so a bar, wheel or drag can ask for any
  // position.
  const browser::PixelPoint at = browser::ClampScroll(PictureSize(), ViewSize(), wanted);
  // Nothing to redraw when the clamped position equals the current one, as at either end of the
  // range.
  if (at == scroll_) return;
  scroll_ = at;
  SetScrollPos(window_, SB_HORZ, scroll_.x, TRUE);
  SetScrollPos(window_, SB_VERT, scroll_.y, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
  // Paints now rather than on the next idle pass, so a drag or a held arrow shows each step.
  UpdateWindow(window_);
}

void PictureView::OnScroll(int bar, WPARAM wparam) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  // SIF_ALL is needed for nTrackPos, the thumb's position while it is dragged, which nPos does not
  // follow.
  GetScrollInfo(window_, bar, &info);
  const browser::PixelSize view = ViewSize();
  // A page is the visible client length along the bar.
  const int page = bar == SB_HORZ ? view.width : view.height;
  int position = bar == SB_HORZ ? scroll_.x : scroll_.y;
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      position -= kLineStep;
      break;
    case SB_LINEDOWN:
      position += kLineStep;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      // nMax is the last pixel of the picture; ScrollTo clamps it into the range the view allows.
      position = info.nMax;
      break;
    default:
      // Other codes, such as SB_ENDSCROLL, move nothing.
      return;
  }
  // Only the axis of the bar changes; the other keeps its position.
  ScrollTo(bar == SB_HORZ ? browser::PixelPoint{position, scroll_.y}
                          : browser::PixelPoint{scroll_.x, position});
}

void PictureView::OnWheel(int bar, int delta) {
  // Each axis keeps its own leftover of wheel travel, so wheels that send less than WHEEL_DELTA
  // per message still add up to whole notches.
  int& rest = wheel_rest_[bar == SB_HORZ ? 0 : 1];
  rest += delta;
  // Integer division keeps the remainder's sign: two messages of 60 give 0 notches and then 1 with
  // 0 left, and one of -200 gives -1 notch with -80 kept.
  const int notches = rest / WHEEL_DELTA;
  rest -= notches * WHEEL_DELTA;
  // Three lines until the system's setting is read into it; the horizontal axis asks for the
  // characters setting instead.
  UINT lines = 3;
  SystemParametersInfoW(bar == SB_HORZ ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0,
                        &lines, 0);
  const browser::PixelSize view = ViewSize();
  const int page = bar == SB_HORZ ? view.width : view.height;
  // A setting of WHEEL_PAGESCROLL means a page per notch; otherwise each line is kLineStep pixels,
  // so three lines move 60 pixels per notch.
  const int step = lines == WHEEL_PAGESCROLL ? page : kLineStep * static_cast<int>(lines);
  // Wheel forward (up, or right for a tilt) shows what is above (or to the right).
  if (bar == SB_HORZ) {
    ScrollTo({scroll_.x + notches * step, scroll_.y});
  } else {
    // The vertical sign is reversed: a forward notch is positive, and what is above is shown by
    // lowering y.
    ScrollTo({scroll_.x, scroll_.y - notches * step});
  }
}

LRESULT PictureView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Nothing is erased here: Paint covers the whole client area with the background itself, so
      // erasing first would only flicker.
      return 1;
    case WM_SIZE:
      // A new client size changes which bars are needed and the view they span.
      UpdateScrollBars();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      // A non-zero LOWORD(lparam) asks for a redraw now.
      if (LOWORD(lparam) != 0) InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      // Paint draws the whole client area, whatever region BeginPaint reports.
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_CONTEXTMENU:
      // lparam holds the screen point, or -1 when the menu comes from the keyboard.
      ShowMenu(lparam);
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, wparam);
      return 0;
    case WM_VSCROLL:
      OnScroll(SB_VERT, wparam);
      return 0;
    case WM_MOUSEWHEEL:
      // Shift turns the wheel sideways, as in most Windows programs.
      OnWheel((GET_KEYSTATE_WPARAM(wparam) & MK_SHIFT) ? SB_HORZ : SB_VERT,
              (GET_KEYSTATE_WPARAM(wparam) & MK_SHIFT) ? -GET_WHEEL_DELTA_WPARAM(wparam)
                                                       : GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_MOUSEHWHEEL:
      OnWheel(SB_HORZ, GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    case WM_SETCURSOR:
      // Over the bars and the border the default cursor stays.
      if (LOWORD(lparam) == HTCLIENT) {
        const browser::PixelPoint limit = browser::ScrollLimit(PictureSize(), ViewSize());
        // The four-way cursor tells that a drag will move the picture; a positive limit on either
        // axis means there is somewhere to scroll.
        if (limit.x > 0 || limit.y > 0) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
          return TRUE;
        }
      }
      return DefWindowProcW(window_, message, wparam, lparam);
    case WM_LBUTTONDOWN:
      press_ = PointOf(lparam);
      scroll_at_press_ = scroll_;
      // Capture keeps mouse moves coming while the pointer leaves the pane during a drag.
      SetCapture(window_);
      return 0;
    case WM_MOUSEMOVE:
      // Pan measures from the press point and the scroll position at the press, so the picture's
      // point under the pointer stays under it.
      if (press_ && (wparam & MK_LBUTTON)) {
        ScrollTo(
            browser::Pan(PictureSize(), ViewSize(), scroll_at_press_, *press_, PointOf(lparam)));
      }
      return 0;
    case WM_LBUTTONUP:
      // Releasing capture brings WM_CAPTURECHANGED, which ends the drag.
      if (press_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // Also ends the drag when capture is taken away by another window.
      press_.reset();
      return 0;
    case kPictureViewScroll:
      // Packs the scroll position into one result: x in the low 16 bits and y above them, so x 5
      // and y 3 give 5 + 3 × 65536 = 196613.
      return scroll_.x | (scroll_.y << 16);
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

void PictureView::ShowMenu(LPARAM where) {
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {  // from the keyboard: the pane's middle
    RECT client{};
    GetClientRect(window_, &client);
    at = POINT{client.right / 2, client.bottom / 2};
    ClientToScreen(window_, &at);
  }
  // Both commands are greyed unless a real picture is shown.
  const UINT state = ShownPicture() ? MF_ENABLED : MF_GRAYED;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | state, kExportPictureCommand,
              Wide(browser::texts::kExportPng).c_str());
  AppendMenuW(menu, MF_STRING | state, kCopyPictureCommand,
              Wide(browser::texts::kCopyPicture).c_str());
  // TPM_RETURNCMD returns the chosen command instead of posting it, and 0 when the menu is
  // dismissed; TPM_NONOTIFY keeps menu notifications away from this window.
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                    at.y, 0, window_, nullptr);
  DestroyMenu(menu);
  // The parent runs export and copy; a notification code of 0 is what a menu command carries.
  if (chosen != 0) SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void PictureView::Paint(HDC target) {
  RECT client{};
  GetClientRect(window_, &client);
  // At least one pixel each way, so the off-screen bitmap can be made even when the pane is
  // collapsed to nothing.
  const int width = std::max<int>(1, client.right), height = std::max<int>(1, client.bottom);
  // Everything is drawn into a memory bitmap and copied to the screen in one BitBlt, so the
  // background fill never shows alone.
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetDCBrushColor(dc, kBackground);
  // DC_BRUSH takes the colour set just before, with no brush to create or free.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  std::wstring note;
  if (model_ && frame_) {
    const std::shared_ptr<const browser::Thumbnail> picture = model_->FullPicture(*frame_);
    // No picture yet: the ellipsis marks a frame still being decoded.
    if (!picture) {
      note = L"…";
    } else if (picture->state == archive::SlotState::Empty) {
      note = Wide(browser::texts::kEmptySlot);
    } else if (picture->state == archive::SlotState::Damaged) {
      note = Wide(browser::texts::kDamagedSlot);
    } else {
      // On the run's stage, so that the frames of a run stay around one anchor.
      const browser::StagedFrame staged = browser::PlaceFrame(
          model_->play_stage(), {picture->width, picture->height, picture->x, picture->y});
      const DevicePixels pixels = OnStage(*picture, staged.stage, staged.at, background_);
      // ZoomScale turns the zoom choice into a factor for this bitmap in this client size; lround
      // and the minimum of 1 keep the drawn size whole and never empty, so a factor of 0.2 on a
      // 2-pixel stage gives 0.4, rounded to 0 and raised to 1.
      const double scale = browser::ZoomScale(zoom_, pixels.width, pixels.height, width, height);
      const int shown_width = std::max(1, static_cast<int>(std::lround(pixels.width * scale)));
      const int shown_height = std::max(1, static_cast<int>(std::lround(pixels.height * scale)));
      // Centred when it fits, else moved by the scroll bars.
      const browser::PixelPoint origin = browser::PictureOrigin(
          {shown_width, shown_height}, {client.right, client.bottom}, scroll_);
      DrawPixelsSized(dc, origin.x, origin.y, shown_width, shown_height, pixels);
    }
  }
  // Empty, damaged and pending slots get a grey line of text centred in the pane instead of a
  // picture.
  if (!note.empty()) {
    SetTextColor(dc, RGB(120, 120, 120));
    DrawTextW(dc, note.c_str(), static_cast<int>(note.size()), &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // The memory DC's old font and bitmap go back before the bitmap and DC are deleted, since a GDI
  // object cannot be deleted while selected.
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace pelorin::win32::pictures
