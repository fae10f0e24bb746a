// A small Windows console program that the end-to-end test runs beside pelorin.exe, in the same
// Wine prefix and desktop, to read what a person would see: it finds the calculator's window by
// its title, and prints as JSON (UTF-8) the window's place, which control holds the keyboard
// focus, each control's text and screen rectangle (by control number), and any message box that
// the calculator's process shows.
//
//   win32_probe state
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kTitlePrefix[] = L"PelorinV1.0";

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

// The text of a window of another process, asked of the window itself (an edit box's contents).
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length)) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 1000, &copied);
  text.resize(copied);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::string RectJson(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  char text[96];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
  return text;
}

struct Found {
  HWND main = nullptr;
  DWORD process = 0;
  std::vector<HWND> boxes;
};

BOOL CALLBACK FindMain(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (std::wstring(title).rfind(kTitlePrefix, 0) == 0 && ClassOf(window) != L"#32770") {
    found.main = window;
    GetWindowThreadProcessId(window, &found.process);
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindBoxes(HWND window, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found.process && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
    found.boxes.push_back(window);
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
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX",
                  static_cast<unsigned long>(GetDlgCtrlID(child)));
    json += first ? "" : ", ";
    first = false;
    json += "\"" + std::string(number) + "\": {\"class\": " + Quoted(ClassOf(child)) +
            ", \"text\": " + Quoted(TextOf(child)) + ", \"rect\": " + RectJson(child) +
            ", \"visible\": " + (IsWindowVisible(child) ? "true" : "false") + "}";
  }
  return json + "}";
}

std::string BoxesJson(const std::vector<HWND>& boxes) {
  std::string json = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    std::wstring message;
    for (HWND child : ChildrenOf(boxes[i])) {
      if (ClassOf(child) == L"Static" && GetDlgCtrlID(child) != 0x0014) {
        std::wstring text = TextOf(child);
        if (!text.empty()) message += text;
      }
    }
    json += (i ? ", " : "");
    json += "{\"title\": " + Quoted(TextOf(boxes[i])) + ", \"text\": " + Quoted(message) +
            ", \"rect\": " + RectJson(boxes[i]) + "}";
  }
  return json + "]";
}

std::string StateJson() {
  Found found;
  EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
  if (found.main == nullptr) return "{\"window\": null}";
  // A window that is not shown yet belongs to a program still starting up (its thread may be
  // busy in its created event): its controls are not asked anything yet.
  if (!IsWindowVisible(found.main)) return "{\"window\": " + RectJson(found.main) + ", \"visible\": false}";
  EnumWindows(FindBoxes, reinterpret_cast<LPARAM>(&found));

  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(found.main, nullptr), &thread);
  std::string focus = "null";
  if (thread.hwndFocus != nullptr && thread.hwndFocus != found.main &&
      IsChild(found.main, thread.hwndFocus)) {
    char number[16];
    std::snprintf(number, sizeof number, "\"0x%08lX\"",
                  static_cast<unsigned long>(GetDlgCtrlID(thread.hwndFocus)));
    focus = number;
  }
  RECT client{};
  GetClientRect(found.main, &client);
  POINT origin{0, 0};
  ClientToScreen(found.main, &origin);
  char clientJson[64];
  std::snprintf(clientJson, sizeof clientJson, "[%ld, %ld, %ld, %ld]", origin.x, origin.y,
                origin.x + client.right, origin.y + client.bottom);
  char screen[48];
  std::snprintf(screen, sizeof screen, "[%d, %d]", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
  return std::string("{\"window\": ") + RectJson(found.main) + ", \"client\": " + clientJson +
         ", \"screen\": " + screen + ", \"title\": " + Quoted(TextOf(found.main)) +
         ", \"visible\": " + (IsWindowVisible(found.main) ? "true" : "false") +
         ", \"active\": " + (thread.hwndActive == found.main ? "true" : "false") +
         ", \"focus\": " + focus + ", \"controls\": " + ControlsJson(found.main) +
         ", \"messageBoxes\": " + BoxesJson(found.boxes) + "}";
}

}  // namespace

int main() {
  std::string json = StateJson() + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), json.data(), static_cast<DWORD>(json.size()),
            &written, nullptr);
  return 0;
}
