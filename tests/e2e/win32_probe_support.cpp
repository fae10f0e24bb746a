/*
 * Gathers facts about another process's windows and writes them as JSON text. Enumeration
 * callbacks collect window handles into vectors. Those lists are filtered by owning process,
 * window class and parent. Each window is then asked for its text or list lines through Ask, which
 * gives up on a hung or slow target. Wide strings go through Utf8 and JsonQuoted before being
 * joined into hand-built JSON arrays and objects.
 */
#include "win32_probe_support.h"

#include <cstdio>
#include <cwchar>

namespace pelorin::e2e {
namespace {

// The system's class name for dialog boxes, which message boxes also use; VisibleDialogsOf keeps
// only windows of this class.
constexpr wchar_t kDialogClass[] = L"#32770";
// Control number of the static that DialogMessage leaves out of a message box's text.
constexpr int kDialogIconId = 0x0014;

// Shared by EnumWindows and EnumChildWindows: the LPARAM carries a vector pointer, and returning
// TRUE lets enumeration run to the last window.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

// A snapshot taken at call time, so windows created afterwards are not in it.
std::vector<HWND> TopWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

std::string Utf8(const std::wstring& wide) {
  // An empty string returns early, because a zero-length conversion would fail and give a size of
  // 0 anyway.
  if (wide.empty()) return {};
  // The first call only measures the byte count and the second fills the buffer. The explicit
  // length means no terminator is counted or written.
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::string JsonQuoted(const std::wstring& wide) {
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

std::string RectJson(const RECT& r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string WindowRectJson(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return RectJson(r);
}

LRESULT Ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR answer = 0;
  // SMTO_ABORTIFHUNG returns at once for a hung window, and other windows get 2000 ms. A failure
  // returns -2, which differs from LB_ERR (-1), so callers can tell a timeout from a list-box
  // error.
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 2000, &answer)) {
    return -2;
  }
  return static_cast<LRESULT>(answer);
}

std::wstring TextOf(HWND window) {
  LRESULT length = Ask(window, WM_GETTEXTLENGTH);
  if (length < 0) return L"<no answer>";
  // One extra character, because WM_GETTEXT counts its terminator in the buffer size given in
  // wparam.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT copied = Ask(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                       reinterpret_cast<LPARAM>(text.data()));
  // Keeps only the characters reported copied, dropping the terminator; a timeout (-2) or 0 gives
  // an empty string.
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

TopWindow FindTopWindow(const std::function<bool(HWND)>& matches) {
  for (HWND window : TopWindows()) {
    if (matches(window)) {
      // A match's process id is filled in here; when nothing matches, the result has a null window
      // and process 0.
      TopWindow found{window, 0};
      GetWindowThreadProcessId(window, &found.process);
      return found;
    }
  }
  return {};
}

std::vector<HWND> VisibleDialogsOf(DWORD process) {
  std::vector<HWND> dialogs;
  for (HWND window : TopWindows()) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == process && IsWindowVisible(window) && ClassOf(window) == kDialogClass) {
      dialogs.push_back(window);
    }
  }
  return dialogs;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&children));
  return children;
}

std::wstring DialogMessage(HWND dialog) {
  std::wstring message;
  for (HWND child : ChildrenOf(dialog)) {
    // ChildrenOf yields all descendants, and matching texts are joined with no separator.
    if (ClassOf(child) == L"Static" && GetDlgCtrlID(child) != kDialogIconId) {
      message += TextOf(child);
    }
  }
  return message;
}

std::string ControlsJson(HWND parent, const std::function<std::string(HWND)>& members) {
  std::string json = "{";
  bool first = true;
  for (HWND child : ChildrenOf(parent)) {
    // Keeps direct children only, since EnumChildWindows also reports grandchildren.
    if (GetParent(child) != parent) continue;
    json += first ? "" : ", ";
    first = false;
    json += "\"" + std::to_string(GetDlgCtrlID(child)) + "\": {" + members(child) + "}";
  }
  return json + "}";
}

std::string LinesJson(HWND box, UINT count_message, UINT length_message, UINT text_message) {
  const LRESULT count = Ask(box, count_message);
  std::string lines = "[";
  // If the count message fails or times out (negative), the loop never runs and the result is [].
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = Ask(box, length_message, static_cast<WPARAM>(i));
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    Ask(box, text_message, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    // Cuts the text at its first NUL rather than trusting the reported length.
    text.resize(wcslen(text.c_str()));
    lines += (i ? ", " : "") + JsonQuoted(text);
  }
  return lines + "]";
}

std::string ListBoxJson(HWND list) {
  return "{\"items\": " + LinesJson(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT) +
         ", \"selected\": " + std::to_string(Ask(list, LB_GETCURSEL)) +
         ", \"top\": " + std::to_string(Ask(list, LB_GETTOPINDEX)) +
         ", \"itemHeight\": " + std::to_string(Ask(list, LB_GETITEMHEIGHT)) + "}";
}

std::string DialogsJson(const std::vector<HWND>& dialogs) {
  std::string json = "[";
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    json += (i ? ", " : "");
    std::string buttons = "[";
    for (HWND child : ChildrenOf(dialogs[i])) {
      if (ClassOf(child) != L"Button" || !IsWindowVisible(child)) continue;
      // A size above 1 means something follows the opening bracket, so a separator is needed.
      buttons += (buttons.size() > 1 ? ", " : "") + JsonQuoted(TextOf(child));
    }
    json += "{\"title\": " + JsonQuoted(TextOf(dialogs[i])) +
            ", \"text\": " + JsonQuoted(DialogMessage(dialogs[i])) +
            ", \"buttons\": " + buttons + "]}";
  }
  return json + "]";
}

std::string RegistryStringsJson(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "null";
  std::string json = "{";
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD name_length = 256;
    wchar_t value[2048] = {};
    // One character is held back so the zeroed buffer always ends in a NUL, even when the stored
    // data lacks one.
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegEnumValueW(key, index, name, &name_length, nullptr, &type,
                      reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS) {
      break;
    }
    // Only REG_SZ values are written; REG_EXPAND_SZ and all other types are skipped.
    if (type != REG_SZ) continue;
    json += std::string(json.size() > 1 ? ", " : "") + JsonQuoted(name) + ": " + JsonQuoted(value);
  }
  RegCloseKey(key);
  return json + "}";
}

void WriteToStandardOutput(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

}  // namespace pelorin::e2e
