// A small Windows console program that the monster list's end-to-end test runs beside
// pelorin-pictures.exe, in the same Wine desktop, to read what a person would see. It prints as
// JSON (UTF-8): the window's place, the main window's controls and the monster pane's (text,
// screen rectangle, enabled, by control number), the monster list's lines and selection, the
// grid's selection, the confirmation of a code change with its texts, and the message boxes of
// the browser's process.
//
//   win32_monsters_probe           the state
//   win32_monsters_probe close     asks the window to close, as its close box would
//   win32_monsters_probe settings  the browser's remembered values in the registry, as JSON
//   win32_monsters_probe hold FILE SECONDS
//                                  keeps FILE open for reading and writing, sharing both, as a
//                                  running server keeps its table
#include <windows.h>

#include <shellapi.h>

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

// A control: its text, rectangle on the screen, whether it is enabled and whether it is checked.
std::string ControlMembers(HWND control) {
  return "\"text\": " + JsonQuoted(TextOf(control)) + ", \"rect\": " + WindowRectJson(control) +
         ", \"enabled\": " + (IsWindowEnabled(control) ? "true" : "false") +
         ", \"checked\": " + std::to_string(Ask(control, BM_GETCHECK));
}

// The confirmation of a code change, when it is up.
std::string ConfirmJson(DWORD process) {
  const TopWindow found = FindTopWindow([process](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == process && IsWindowVisible(window) &&
           ClassOf(window) == ids::kCodeChangeDialogClass;
  });
  if (found.window == nullptr) return "null";
  return "{\"title\": " + JsonQuoted(TextOf(found.window)) +
         ", \"rect\": " + WindowRectJson(found.window) +
         ", \"controls\": " + ControlsJson(found.window, ControlMembers) + "}";
}

std::string StateJson() {
  const TopWindow found = FindTopWindow(IsBrowserWindow);
  if (found.window == nullptr) return "{\"window\": null}";
  if (!IsWindowVisible(found.window)) {
    return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": false}";
  }
  HWND pane = GetDlgItem(found.window, ids::kMonsterPane);
  return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": true" +
         ", \"enabled\": " + (IsWindowEnabled(found.window) ? "true" : "false") +
         ", \"main\": " + ControlsJson(found.window, ControlMembers) +
         ", \"pane\": " + ControlsJson(pane, ControlMembers) +
         ", \"monsters\": " + ListBoxJson(GetDlgItem(pane, ids::kMonsterList)) + ", \"grid\": " +
         std::to_string(Ask(GetDlgItem(found.window, ids::kPictureGrid), ids::kGridSelection)) +
         ", \"confirm\": " + ConfirmJson(found.process) +
         ", \"dialogs\": " + DialogsJson(VisibleDialogsOf(found.process)) + "}";
}

}  // namespace

// Holds a file open as a server holds its table; the path is taken wide from the command line.
int Hold() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 4) return 2;
  HANDLE file =
      CreateFileW(arguments[2], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD seconds = static_cast<DWORD>(_wtoi(arguments[3]));
  LocalFree(arguments);
  if (file == INVALID_HANDLE_VALUE) return 1;
  WriteToStandardOutput("held\n");
  Sleep(seconds * 1000);
  CloseHandle(file);
  return 0;
}

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold") return Hold();
  if (command == "close") {
    const TopWindow found = FindTopWindow(IsBrowserWindow);
    return found.window != nullptr && PostMessageW(found.window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  const std::string json = command == "settings"
                               ? RegistryStringsJson(HKEY_CURRENT_USER, ids::kSettingsKey)
                               : StateJson();
  WriteToStandardOutput(json + "\n");
  return 0;
}
