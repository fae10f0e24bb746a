/*
 * Picture box window class whose WM_PAINT fills the client area with the button-face colour and
 * then asks the BannerPicture stored in GWLP_USERDATA, if there is one, to draw itself over it.
 */
#include "app/win32/picture_box.h"

#include "app/win32/banner_picture.h"
#include "app/win32/window_class.h"

namespace pelorin::win32 {
namespace {

void Paint(HWND box) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(box, &paint);
  RECT area;
  GetClientRect(box, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const auto* picture =
      reinterpret_cast<const BannerPicture*>(GetWindowLongPtrW(box, GWLP_USERDATA));
  // The client rectangle's left and top are 0, so right and bottom are the width and height.
  if (picture != nullptr) picture->Draw(dc, Size{area.right, area.bottom});
  EndPaint(box, &paint);
}

LRESULT CALLBACK PictureBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      KeepCreationPointer(box, lParam);
      break;
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole rectangle
    case WM_PAINT:
      Paint(box);
      return 0;
  }
  return DefWindowProcW(box, message, wParam, lParam);
}

}  // namespace

bool RegisterPictureBoxClass(HINSTANCE instance) {
  return RegisterWindowClass(WindowClass(instance, PictureBoxProcedure, kPictureBoxClass));
}

}  // namespace pelorin::win32
