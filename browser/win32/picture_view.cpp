#include "browser/win32/picture_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/win32/window_class.h"
#include "browser/picture_zoom.h"
#include "browser/play_run.h"
#include "browser/texts.h"
#include "browser/view_texts.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

constexpr wchar_t kClassName[] = L"PelorinPictureView";
constexpr COLORREF kBackground = RGB(245, 245, 245);

}  // namespace

bool PictureView::Register(HINSTANCE instance) {
  WNDCLASSEXW type = WindowClass(instance, Procedure, kClassName);
  type.style = CS_HREDRAW | CS_VREDRAW;
  return RegisterWindowClass(type);
}

void PictureView::Create(HWND parent, int id, HINSTANCE instance, HFONT font) {
  font_ = font;
  CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
}

void PictureView::Show(std::optional<std::int64_t> frame) {
  frame_ = frame;
  Repaint();
}

std::shared_ptr<const browser::Thumbnail> PictureView::ShownPicture() const {
  if (!model_ || !frame_) return nullptr;
  std::shared_ptr<const browser::Thumbnail> picture = model_->FullPicture(*frame_);
  if (!picture || picture->state != archive::SlotState::Picture) return nullptr;
  return picture;
}

void PictureView::SetZoom(int zoom) {
  zoom_ = zoom == browser::kFitZoom ? zoom : std::clamp(zoom, 1, browser::kLargestZoom);
  Repaint();
}

void PictureView::SetBackground(browser::PictureBackground background) {
  background_ = background;
  Repaint();
}

LRESULT CALLBACK PictureView::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* view = static_cast<PictureView*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    view->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  }
  auto* view = reinterpret_cast<PictureView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      view->Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CONTEXTMENU:
      view->ShowMenu(lparam);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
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
  const UINT state = ShownPicture() ? MF_ENABLED : MF_GRAYED;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | state, kExportPictureCommand,
              Wide(browser::texts::kExportPng).c_str());
  AppendMenuW(menu, MF_STRING | state, kCopyPictureCommand,
              Wide(browser::texts::kCopyPicture).c_str());
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                    at.y, 0, window_, nullptr);
  DestroyMenu(menu);
  if (chosen != 0) SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void PictureView::Paint(HDC target) {
  RECT client{};
  GetClientRect(window_, &client);
  const int width = std::max<int>(1, client.right), height = std::max<int>(1, client.bottom);
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetDCBrushColor(dc, kBackground);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  std::wstring note;
  if (model_ && frame_) {
    const std::shared_ptr<const browser::Thumbnail> picture = model_->FullPicture(*frame_);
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
      const double scale = browser::ZoomScale(zoom_, pixels.width, pixels.height, width, height);
      const int shown_width = std::max(1, static_cast<int>(std::lround(pixels.width * scale)));
      const int shown_height = std::max(1, static_cast<int>(std::lround(pixels.height * scale)));
      // Larger than the pane: the top-left part shows, never scaled below the zoom chosen.
      DrawPixelsSized(dc, std::max(0, (width - shown_width) / 2),
                      std::max(0, (height - shown_height) / 2), shown_width, shown_height, pixels);
    }
  }
  if (!note.empty()) {
    SetTextColor(dc, RGB(120, 120, 120));
    DrawTextW(dc, note.c_str(), static_cast<int>(note.size()), &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace pelorin::win32::pictures
