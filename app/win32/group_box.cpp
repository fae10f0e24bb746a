/*
 * Installs a subclass on a group box that forwards its children's notifications to the root window
 * and paints the box's background; the subclass removes itself on WM_NCDESTROY.
 */
#include "app/win32/group_box.h"

#include <commctrl.h>

namespace pelorin::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK GroupBoxProcedure(HWND groupBox, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // GA_ROOT reaches the top-level window even through nested group boxes, and its answer goes
      // back to the child.
      return SendMessageW(GetAncestor(groupBox, GA_ROOT), message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(groupBox, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      // Returning 1 marks the background as erased.
      return 1;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(groupBox, GroupBoxProcedure, kSubclassId);
      break;
  }
  return DefSubclassProc(groupBox, message, wParam, lParam);
}

}  // namespace

void SubclassGroupBox(HWND groupBox) {
  SetWindowSubclass(groupBox, GroupBoxProcedure, kSubclassId, 0);
}

}  // namespace pelorin::win32
