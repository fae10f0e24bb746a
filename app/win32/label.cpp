#include "app/win32/label.h"

#include <string>

#include "app/layout.h"
#include "app/win32/window_class.h"

namespace pelorin::win32 {
namespace {

constexpr int kFontSlot = 0;

UINT DrawTextFormat(const ControlRecord& label) {
  UINT format = DT_NOPREFIX;
  if (label.lines == LineMode::Wrapped) {
    format |= DT_WORDBREAK;  // CR LF starts a new line; lines begin at the top edge
  } else {
    format |= DT_SINGLELINE | DT_VCENTER;  // CR and LF do not break the line
  }
  if (label.align == HorizontalAlign::Centre) format |= DT_CENTER;
  return format;
}

void Paint(HWND label) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  RECT area;
  GetClientRect(label, &area);
  // The button-face colour is looked up now, so a change of system colours shows at once.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const auto* record =
      reinterpret_cast<const ControlRecord*>(GetWindowLongPtrW(label, GWLP_USERDATA));
  if (record != nullptr) {
    int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(label, kFontSlot));
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const Rgb colour = record->textColour;
    SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
    DrawTextW(dc, text.c_str(), length, &area, DrawTextFormat(*record));
    SelectObject(dc, previous);
  }
  EndPaint(label, &paint);
}

LRESULT CALLBACK LabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_SETFONT:
      SetWindowLongPtrW(label, kFontSlot, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam)) InvalidateRect(label, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(label, kFontSlot);
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole rectangle
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(label, message, wParam, lParam);
      InvalidateRect(label, nullptr, TRUE);
      return result;
    }
    case WM_PAINT:
      Paint(label);
      return 0;
  }
  return DefWindowProcW(label, message, wParam, lParam);
}

}  // namespace

bool RegisterLabelClass(HINSTANCE instance) {
  WNDCLASSEXW type = WindowClass(instance, LabelProcedure, kLabelClass);
  type.cbWndExtra = sizeof(LONG_PTR);
  return RegisterWindowClass(type);
}

}  // namespace pelorin::win32
