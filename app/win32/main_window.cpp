/*
 * Window procedure of the top-level window. It reads its Win32Layer from GWLP_USERDATA and turns
 * messages into events raised through the layer, or into layer calls for focus and destruction.
 * Until the layer pointer is there and a layout is loaded, every message goes to DefWindowProcW.
 * Control notifications arrive as WM_COMMAND carrying the child's HWND, which the layer maps back
 * to its ControlRecord.
 */
#include "app/win32/main_window.h"

#include "app/event.h"
#include "app/win32/win32_layer.h"
#include "app/win32/window_class.h"

namespace pelorin::win32 {
namespace {

Win32Layer* LayerOf(HWND window) {
  return reinterpret_cast<Win32Layer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The handler can refuse the close by giving result 0; with no result, or with any other value,
// the window is destroyed. For example, a handler that returns 1 lets the close go ahead.
void CloseRequested(Win32Layer& layer, HWND window) {
  EventRecord record = MakeEvent(layer.LoadedLayout()->window.number,
                                 layer.LoadedLayout()->window.number, event::kCloseRequested);
  layer.Raise(record);
  if (record.hasResult && record.result == 0) return;  // the handler refused the close
  DestroyWindow(window);
}

void CommandFrom(Win32Layer& layer, HWND child, WORD code) {
  const ControlRecord* control = layer.ControlOf(child);
  if (control == nullptr) return;
  if (control->kind == ControlKind::Button && code == BN_CLICKED) {
    layer.Raise(control->number, event::kClicked);
  } else if (control->kind == ControlKind::EditBox && code == EN_CHANGE &&
             !layer.IsReplacingText(child)) {
    layer.Raise(control->number, event::kTextChanged);
  }
}

// Edit boxes, the read-only one included, show their text colour on white.
LRESULT ColoursFor(Win32Layer& layer, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // For WM_CTLCOLOR messages, lParam is the child window and wParam its device context; every
  // control that is not an edit box keeps the default colours.
  const ControlRecord* control = layer.ControlOf(reinterpret_cast<HWND>(lParam));
  if (control == nullptr || control->kind != ControlKind::EditBox) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  auto dc = reinterpret_cast<HDC>(wParam);
  const Rgb colour = control->textColour;
  SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
  SetBkColor(dc, RGB(kWhite.red, kWhite.green, kWhite.blue));
  // The returned brush paints the edit box's background, and a stock brush needs no freeing.
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) KeepCreationPointer(window, lParam);
  Win32Layer* layer = LayerOf(window);
  // Messages that arrive before WM_NCCREATE, or before a layout is loaded, find no usable layer.
  if (layer == nullptr || layer->LoadedLayout() == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  const WindowNumber self = layer->LoadedLayout()->window.number;
  switch (message) {
    case WM_CLOSE:
      CloseRequested(*layer, window);
      // DefWindowProcW is not called here, so destroying the window is left to CloseRequested.
      return 0;
    case WM_DESTROY:
      layer->MainWindowDestroyed();
      return 0;
    case WM_MOVE:
      if (layer->ReportsGeometry()) layer->Raise(self, event::kMoved);
      return 0;
    case WM_SIZE:
      if (layer->ReportsGeometry()) layer->Raise(self, event::kResized);
      return 0;
    case WM_COMMAND:
      // An lParam of 0 marks a menu or accelerator command, which has no control window to look
      // up.
      if (lParam != 0) CommandFrom(*layer, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return ColoursFor(*layer, window, message, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        layer->Deactivated();
      } else if (HIWORD(wParam) == 0) {  // not while minimised
        layer->Activated();
      }
      return 0;
    case WM_SETFOCUS:
      // The window itself holds the focus only until a control takes it back.
      layer->Activated();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance, HICON largeIcon, HICON smallIcon) {
  WNDCLASSEXW type = WindowClass(instance, MainWindowProcedure, kMainWindowClass);
  type.hIcon = largeIcon;
  type.hIconSm = smallIcon;
  // This is the system-colour brush convention: the colour index plus one.
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  return RegisterWindowClass(type);
}

}  // namespace pelorin::win32
