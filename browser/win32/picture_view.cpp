#include "browser/win32/picture_view.h"

#include <algorithm>
#include <string>

#include "app/win32/window_class.h"
#include "browser/texts.h"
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

void PictureView::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, 1, 4);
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
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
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
      const DevicePixels pixels = OverCheckerboard(*picture);
      // Larger than the pane: the top-left part shows, never scaled below the zoom chosen.
      const int shown_width = pixels.width * zoom_, shown_height = pixels.height * zoom_;
      DrawPixels(dc, std::max(0, (width - shown_width) / 2), std::max(0, (height - shown_height) / 2),
                 pixels, zoom_);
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
