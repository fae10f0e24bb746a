/*
 * Subclasses a native push button with the layer as reference data, so each focus change raises
 * the button's got-focus or lost-focus event.
 */
#include "app/win32/push_button.h"

#include <commctrl.h>

#include "app/event.h"
#include "app/win32/win32_layer.h"

namespace pelorin::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK PushButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR reference) {
  auto& layer = *reinterpret_cast<Win32Layer*>(reference);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The default handling runs first, so the focus has already moved when the event handler
      // runs.
      LRESULT result = DefSubclassProc(button, message, wParam, lParam);
      if (const ControlRecord* control = layer.ControlOf(button)) {
        layer.Raise(control->number, message == WM_SETFOCUS ? event::kGotFocus : event::kLostFocus);
      }
      return result;
    }
    case WM_NCDESTROY:
      // The subclass is removed on the last message the window gets, which is its final
      // destruction message.
      RemoveWindowSubclass(button, PushButtonProcedure, kSubclassId);
      break;
  }
  return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void SubclassPushButton(Win32Layer& layer, HWND button, const ControlRecord&) {
  // The layer's address is kept as reference data, so the layer must outlive the button.
  SetWindowSubclass(button, PushButtonProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(&layer));
}

}  // namespace pelorin::win32
