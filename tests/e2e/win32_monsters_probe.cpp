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
#include "win32_probe_support.h"

namespace ids = pelorin::win32::pictures;

namespace {

using namespace pelorin::e2e;

constexpr wchar_t kWindowClass[] = L"PelorinPicturesWindow";

bool IsBrowserWindow(HWND window) { return ClassOf(window) == kWindowClass; }

// The direct children of `parent`, by control number.
std::string ControlsJson(HWND parent) {
  std::string json = "{";
  bool first = true;
  for (HWND child : ChildrenOf(parent)) {
    if (GetParent(child) != parent) continue;
    json += first ? "" : ", ";
    first = false;
    json += "\"" + std::to_string(GetDlgCtrlID(child)) +
            "\": {\"text\": " + JsonQuoted(TextOf(child)) + ", \"rect\": " + WindowRectJson(child) +
            ", \"enabled\": " + (IsWindowEnabled(child) ? "true" : "false") +
            ", \"checked\": " + std::to_string(Ask(child, BM_GETCHECK)) + "}";
  }
  return json + "}";
}

std::string ListJson(HWND list) {
  const LRESULT count = Ask(list, LB_GETCOUNT);
  std::string items = "[";
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = Ask(list, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    Ask(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    items += (i ? ", " : "") + JsonQuoted(text);
  }
  return "{\"items\": " + items + "], \"selected\": " + std::to_string(Ask(list, LB_GETCURSEL)) +
         ", \"top\": " + std::to_string(Ask(list, LB_GETTOPINDEX)) +
         ", \"itemHeight\": " + std::to_string(Ask(list, LB_GETITEMHEIGHT)) + "}";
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
         ", \"controls\": " + ControlsJson(found.window) + "}";
}

std::string DialogsJson(const std::vector<HWND>& dialogs) {
  std::string json = "[";
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    json += (i ? ", " : "");
    json += "{\"title\": " + JsonQuoted(TextOf(dialogs[i])) +
            ", \"text\": " + JsonQuoted(DialogMessage(dialogs[i])) + "}";
  }
  return json + "]";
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
         ", \"main\": " + ControlsJson(found.window) + ", \"pane\": " + ControlsJson(pane) +
         ", \"monsters\": " + ListJson(GetDlgItem(pane, ids::kMonsterList)) + ", \"grid\": " +
         std::to_string(Ask(GetDlgItem(found.window, ids::kPictureGrid), ids::kGridSelection)) +
         ", \"confirm\": " + ConfirmJson(found.process) +
         ", \"dialogs\": " + DialogsJson(VisibleDialogsOf(found.process)) + "}";
}

std::string SettingsJson() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Pelorin\\Pictures", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return "null";
  }
  std::string json = "{";
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD name_length = 256;
    wchar_t value[2048] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegEnumValueW(key, index, name, &name_length, nullptr, &type,
                      reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS) {
      break;
    }
    if (type != REG_SZ) continue;
    json += std::string(json.size() > 1 ? ", " : "") + JsonQuoted(name) + ": " + JsonQuoted(value);
  }
  RegCloseKey(key);
  return json + "}";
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
  WriteToStandardOutput((command == "settings" ? SettingsJson() : StateJson()) + "\n");
  return 0;
}
