// A small Windows console program that the picture browser's end-to-end test runs beside
// pelorin-pictures.exe, in the same Wine desktop, to read what a person would see. It prints as
// JSON (UTF-8): the window's place and title, the keyboard focus, every control's text and
// screen rectangle (by control number; the monster pane's own controls apart), the archive
// list's lines, the grid's cells on screen (asked of the grid itself, since they are drawn),
// the clipboard's text and the dialog boxes of the browser's process.
//
//   win32_pictures_probe          the state
//   win32_pictures_probe close    asks the window to close, as its close box would
//   win32_pictures_probe settings the browser's remembered values in the registry, as JSON
//   win32_pictures_probe move X Y WIDTH HEIGHT
//                                 moves and sizes the window, as dragging its frame would
//   win32_pictures_probe maximize maximises the window, as its maximise box would
//   win32_pictures_probe redraw   has the window and all its controls drawn afresh
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/win32/control_ids.h"
#include "browser/win32/monster_control_ids.h"
#include "browser/win32/registry_settings.h"
#include "win32_probe_support.h"

namespace ids = pelorin::win32::pictures;

namespace {

using namespace pelorin::e2e;

bool IsBrowserWindow(HWND window) { return ClassOf(window) == ids::kPicturesWindowClass; }

std::string ComboJson(HWND combo) {
  return "{\"items\": " + LinesJson(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT) +
         ", \"selected\": " + std::to_string(Ask(combo, CB_GETCURSEL)) +
         ", \"dropped\": " + std::to_string(Ask(combo, CB_GETDROPPEDSTATE)) +
         ", \"itemHeight\": " + std::to_string(Ask(combo, CB_GETITEMHEIGHT, 0)) + "}";
}

// A control of the main window: its class, text, rectangle on the screen and whether it is
// enabled.
std::string ControlMembers(HWND control) {
  return "\"class\": " + JsonQuoted(ClassOf(control)) +
         ", \"text\": " + JsonQuoted(TextOf(control)) + ", \"rect\": " + WindowRectJson(control) +
         ", \"enabled\": " + (IsWindowEnabled(control) ? "true" : "false");
}

// The cells on screen, from the first one on: [screen x, screen y, code of the block that
// begins there or -1] by index.
std::string GridJson(HWND grid) {
  const LRESULT first = Ask(grid, ids::kGridFirstVisible);
  std::string cells = "{";
  bool any = false;
  if (first >= 0) {
    for (LRESULT index = first; index < first + 200; ++index) {
      const LRESULT centre = Ask(grid, ids::kGridCellCentre, static_cast<WPARAM>(index));
      if (centre < 0) {
        if (any) break;
        continue;
      }
      POINT point{static_cast<LONG>(centre & 0xFFFF), static_cast<LONG>((centre >> 16) & 0xFFFF)};
      ClientToScreen(grid, &point);
      const LRESULT block_start = Ask(grid, ids::kGridBlockStart, static_cast<WPARAM>(index));
      cells += std::string(any ? ", " : "") + "\"" + std::to_string(index) + "\": [" +
               std::to_string(point.x) + ", " + std::to_string(point.y) + ", " +
               std::to_string(block_start) + "]";
      any = true;
    }
  }
  cells += "}";
  return "{\"first\": " + std::to_string(first) +
         ", \"selection\": " + std::to_string(Ask(grid, ids::kGridSelection)) +
         ", \"ready\": " + std::to_string(Ask(grid, ids::kGridCellsDrawn)) +
         ", \"cells\": " + cells + "}";
}

// The picture pane's scroll bars (shown or not) and its scroll position.
std::string PictureJson(HWND view) {
  const LONG_PTR style = GetWindowLongPtrW(view, GWL_STYLE);
  const LRESULT scroll = Ask(view, ids::kPictureViewScroll);
  return std::string("{\"bars\": [") + ((style & WS_HSCROLL) ? "true" : "false") + ", " +
         ((style & WS_VSCROLL) ? "true" : "false") + "], \"scroll\": [" +
         std::to_string(scroll & 0xFFFF) + ", " + std::to_string((scroll >> 16) & 0xFFFF) + "]}";
}

std::string ClipboardJson() {
  if (!OpenClipboard(nullptr)) return "null";
  std::string json = "null";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      json = JsonQuoted(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return json;
}

// The DPI the window is drawn at, as Windows 10 and later tell it (0 where it cannot).
int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return get_dpi_for_window != nullptr ? static_cast<int>(get_dpi_for_window(window)) : 0;
}

std::string StateJson() {
  const TopWindow found = FindTopWindow(IsBrowserWindow);
  if (found.window == nullptr) return "{\"window\": null}";
  if (!IsWindowVisible(found.window)) {
    return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": false}";
  }
  const std::vector<HWND> dialogs = VisibleDialogsOf(found.process);
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(found.window, nullptr), &thread);
  std::string focus = "null";
  if (thread.hwndFocus != nullptr && IsChild(found.window, thread.hwndFocus)) {
    HWND control = thread.hwndFocus;
    while (GetParent(control) != found.window) control = GetParent(control);
    focus = "\"" + std::to_string(GetDlgCtrlID(control)) + "\"";
  }
  RECT client{};
  GetClientRect(found.window, &client);
  MapWindowPoints(found.window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return "{\"window\": " + WindowRectJson(found.window) + ", \"client\": " + RectJson(client) +
         ", \"title\": " + JsonQuoted(TextOf(found.window)) + ", \"visible\": true" +
         ", \"maximized\": " + (IsZoomed(found.window) ? "true" : "false") +
         ", \"dpi\": " + std::to_string(WindowDpi(found.window)) + ", \"focus\": " + focus +
         ", \"controls\": " + ControlsJson(found.window, ControlMembers) + ", \"pane\": " +
         ControlsJson(GetDlgItem(found.window, ids::kMonsterPane), ControlMembers) +
         ", \"list\": " + ListBoxJson(GetDlgItem(found.window, ids::kArchiveList)) +
         ", \"tables\": " + ComboJson(GetDlgItem(found.window, ids::kTableCombo)) +
         ", \"grid\": " + GridJson(GetDlgItem(found.window, ids::kPictureGrid)) +
         ", \"picture\": " + PictureJson(GetDlgItem(found.window, ids::kPictureView)) +
         ", \"clipboard\": " + ClipboardJson() + ", \"dialogs\": " + DialogsJson(dialogs) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "close" || command == "move" || command == "maximize" || command == "redraw") {
    const TopWindow found = FindTopWindow(IsBrowserWindow);
    if (found.window == nullptr) return 1;
    if (command == "close") return PostMessageW(found.window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "maximize") {
      return PostMessageW(found.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0) ? 0 : 1;
    }
    if (command == "redraw") {
      return RedrawWindow(found.window, nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW)
                 ? 0
                 : 1;
    }
    if (argc != 6) return 2;
    return SetWindowPos(found.window, nullptr, std::atoi(argv[2]), std::atoi(argv[3]),
                        std::atoi(argv[4]), std::atoi(argv[5]), SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  const std::string json = command == "settings"
                               ? RegistryStringsJson(HKEY_CURRENT_USER, ids::kSettingsKey)
                               : StateJson();
  WriteToStandardOutput(json + "\n");
  return 0;
}
