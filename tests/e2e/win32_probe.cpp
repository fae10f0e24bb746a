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

#include "win32_probe_support.h"

namespace {

using namespace pelorin::e2e;

constexpr wchar_t kTitlePrefix[] = L"PelorinV1.0";

// The calculator's window: its title starts with the program's name (a message box's may too).
bool IsCalculatorWindow(HWND window) {
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  return std::wstring(title).rfind(kTitlePrefix, 0) == 0 && ClassOf(window) != L"#32770";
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
    json += "\"" + std::string(number) + "\": {\"class\": " + JsonQuoted(ClassOf(child)) +
            ", \"text\": " + JsonQuoted(TextOf(child)) + ", \"rect\": " + WindowRectJson(child) +
            ", \"visible\": " + (IsWindowVisible(child) ? "true" : "false") + "}";
  }
  return json + "}";
}

std::string BoxesJson(const std::vector<HWND>& boxes) {
  std::string json = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    json += (i ? ", " : "");
    json += "{\"title\": " + JsonQuoted(TextOf(boxes[i])) + ", \"text\": " +
            JsonQuoted(DialogMessage(boxes[i])) + ", \"rect\": " + WindowRectJson(boxes[i]) + "}";
  }
  return json + "]";
}

std::string StateJson() {
  const TopWindow found = FindTopWindow(IsCalculatorWindow);
  if (found.window == nullptr) return "{\"window\": null}";
  // A window that is not shown yet belongs to a program still starting up (its thread may be
  // busy in its created event): its controls are not asked anything yet.
  if (!IsWindowVisible(found.window)) return "{\"window\": " + WindowRectJson(found.window) + ", \"visible\": false}";
  const std::vector<HWND> boxes = VisibleDialogsOf(found.process);

  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(found.window, nullptr), &thread);
  std::string focus = "null";
  if (thread.hwndFocus != nullptr && thread.hwndFocus != found.window &&
      IsChild(found.window, thread.hwndFocus)) {
    char number[16];
    std::snprintf(number, sizeof number, "\"0x%08lX\"",
                  static_cast<unsigned long>(GetDlgCtrlID(thread.hwndFocus)));
    focus = number;
  }
  RECT client{};
  GetClientRect(found.window, &client);
  POINT origin{0, 0};
  ClientToScreen(found.window, &origin);
  char clientJson[64];
  std::snprintf(clientJson, sizeof clientJson, "[%ld, %ld, %ld, %ld]", origin.x, origin.y,
                origin.x + client.right, origin.y + client.bottom);
  char screen[48];
  std::snprintf(screen, sizeof screen, "[%d, %d]", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
  return std::string("{\"window\": ") + WindowRectJson(found.window) + ", \"client\": " + clientJson +
         ", \"screen\": " + screen + ", \"title\": " + JsonQuoted(TextOf(found.window)) +
         ", \"visible\": " + (IsWindowVisible(found.window) ? "true" : "false") +
         ", \"active\": " + (thread.hwndActive == found.window ? "true" : "false") +
         ", \"focus\": " + focus + ", \"controls\": " + ControlsJson(found.window) +
         ", \"messageBoxes\": " + BoxesJson(boxes) + "}";
}

}  // namespace

int main() {
  WriteToStandardOutput(StateJson() + "\n");
  return 0;
}
