// A small Windows console program that the picture browser's end-to-end test runs beside
// pelorin-pictures.exe, in the same Wine desktop, to read what a person would see. It prints as
// JSON (UTF-8): the window's place and title, the keyboard focus, every control's text and
// screen rectangle (by control number), the archive list's lines, the grid's cells on screen
// (asked of the grid itself, since they are drawn), the clipboard's text and the dialog boxes
// of the browser's process.
//
//   win32_pictures_probe          the state
//   win32_pictures_probe close    asks the window to close, as its close box would
//   win32_pictures_probe settings the browser's remembered values in the registry, as JSON
//   win32_pictures_probe move X Y WIDTH HEIGHT
//                                 moves and sizes the window, as dragging its frame would
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/win32/control_ids.h"

namespace ids = pelorin::win32::pictures;

namespace {

constexpr wchar_t kWindowClass[] = L"PelorinPicturesWindow";

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::string Quoted(const std::wstring& wide) {
  std::string out = "\"";
  for (unsigned char c : Utf8(wide)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 2000, &answer)) {
    return -2;
  }
  return static_cast<LRESULT>(answer);
}

std::wstring TextOf(HWND window) {
  LRESULT length = Ask(window, WM_GETTEXTLENGTH);
  if (length < 0) return L"<no answer>";
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT copied = Ask(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                       reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::string Rect(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return Rect(r);
}

struct Found {
  HWND main = nullptr;
  DWORD process = 0;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK FindMain(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  if (ClassOf(window) == kWindowClass) {
    found.main = window;
    GetWindowThreadProcessId(window, &found.process);
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindDialogs(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found.process && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    found.dialogs.push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChildren, reinterpret_cast<LPARAM>(&children));
  return children;
}

std::string ControlsJson(HWND main) {
  std::string json = "{";
  bool first = true;
  for (HWND child : ChildrenOf(main)) {
    if (GetParent(child) != main) continue;
    json += first ? "" : ", ";
    first = false;
    json += "\"" + std::to_string(GetDlgCtrlID(child)) + "\": {\"class\": " +
            Quoted(ClassOf(child)) + ", \"text\": " + Quoted(TextOf(child)) +
            ", \"rect\": " + WindowRect(child) + ", \"enabled\": " +
            (IsWindowEnabled(child) ? "true" : "false") + "}";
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
    items += (i ? ", " : "") + Quoted(text);
  }
  items += "]";
  return "{\"items\": " + items + ", \"selected\": " + std::to_string(Ask(list, LB_GETCURSEL)) +
         ", \"top\": " + std::to_string(Ask(list, LB_GETTOPINDEX)) +
         ", \"itemHeight\": " + std::to_string(Ask(list, LB_GETITEMHEIGHT)) + "}";
}

std::string ComboJson(HWND combo) {
  const LRESULT count = Ask(combo, CB_GETCOUNT);
  std::string items = "[";
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = Ask(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    Ask(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    items += (i ? ", " : "") + Quoted(text);
  }
  return "{\"items\": " + items + "], \"selected\": " + std::to_string(Ask(combo, CB_GETCURSEL)) +
         ", \"dropped\": " + std::to_string(Ask(combo, CB_GETDROPPEDSTATE)) +
         ", \"itemHeight\": " + std::to_string(Ask(combo, CB_GETITEMHEIGHT, 0)) + "}";
}

// The cells on screen, from the first one on: [screen x, screen y, outlined] by index.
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
      const LRESULT outlined = Ask(grid, ids::kGridCellOutlined, static_cast<WPARAM>(index));
      cells += std::string(any ? ", " : "") + "\"" + std::to_string(index) + "\": [" +
               std::to_string(point.x) + ", " + std::to_string(point.y) + ", " +
               std::to_string(outlined) + "]";
      any = true;
    }
  }
  cells += "}";
  return "{\"first\": " + std::to_string(first) +
         ", \"selection\": " + std::to_string(Ask(grid, ids::kGridSelection)) +
         ", \"ready\": " + std::to_string(Ask(grid, ids::kGridCellsDrawn)) + ", \"cells\": " + cells + "}";
}

std::string ClipboardJson() {
  if (!OpenClipboard(nullptr)) return "null";
  std::string json = "null";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      json = Quoted(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return json;
}

std::string DialogsJson(const std::vector<HWND>& dialogs) {
  std::string json = "[";
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    std::wstring message;
    for (HWND child : ChildrenOf(dialogs[i])) {
      if (ClassOf(child) == L"Static" && GetDlgCtrlID(child) != 0x0014) message += TextOf(child);
    }
    json += (i ? ", " : "");
    json += "{\"title\": " + Quoted(TextOf(dialogs[i])) + ", \"text\": " + Quoted(message) + "}";
  }
  return json + "]";
}

std::string StateJson() {
  Found found;
  EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
  if (found.main == nullptr) return "{\"window\": null}";
  if (!IsWindowVisible(found.main)) {
    return "{\"window\": " + WindowRect(found.main) + ", \"visible\": false}";
  }
  EnumWindows(FindDialogs, reinterpret_cast<LPARAM>(&found));
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(found.main, nullptr), &thread);
  std::string focus = "null";
  if (thread.hwndFocus != nullptr && IsChild(found.main, thread.hwndFocus)) {
    HWND control = thread.hwndFocus;
    while (GetParent(control) != found.main) control = GetParent(control);
    focus = "\"" + std::to_string(GetDlgCtrlID(control)) + "\"";
  }
  RECT client{};
  GetClientRect(found.main, &client);
  MapWindowPoints(found.main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return "{\"window\": " + WindowRect(found.main) + ", \"client\": " + Rect(client) +
         ", \"title\": " + Quoted(TextOf(found.main)) + ", \"visible\": true" +
         ", \"maximized\": " + (IsZoomed(found.main) ? "true" : "false") +
         ", \"focus\": " + focus + ", \"controls\": " + ControlsJson(found.main) +
         ", \"list\": " + ListJson(GetDlgItem(found.main, ids::kArchiveList)) +
         ", \"tables\": " + ComboJson(GetDlgItem(found.main, ids::kTableCombo)) +
         ", \"grid\": " + GridJson(GetDlgItem(found.main, ids::kPictureGrid)) +
         ", \"clipboard\": " + ClipboardJson() + ", \"dialogs\": " + DialogsJson(found.dialogs) + "}";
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
    json += std::string(json.size() > 1 ? ", " : "") + Quoted(name) + ": " + Quoted(value);
  }
  RegCloseKey(key);
  return json + "}";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "close" || command == "move") {
    Found found;
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
    if (found.main == nullptr) return 1;
    if (command == "close") return PostMessageW(found.main, WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc != 6) return 2;
    return SetWindowPos(found.main, nullptr, std::atoi(argv[2]), std::atoi(argv[3]),
                        std::atoi(argv[4]), std::atoi(argv[5]), SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  std::string json = (command == "settings" ? SettingsJson() : StateJson()) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), json.data(), static_cast<DWORD>(json.size()), &written,
            nullptr);
  return 0;
}
