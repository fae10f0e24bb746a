// The yardstick for the Windows program's start-up time and memory: a plain Win32 window of the
// program's size and frame, with pelorin.exe's manifest (common controls 6) and common-controls
// set-up, that shows the start window's 18 controls with their texts and fonts at their places
// (static texts, edit boxes, a push button and group boxes), and that starts the website opener
// before it shows, as the program's window does when it is created: the Windows shell, named by
// its full path in the system's Windows folder, waited for until it is idle or a second has
// passed. The window does not clip its children, so that its own background shows inside the
// group boxes, which draw only their frames and titles. Built with the same compiler, options and
// static linking as pelorin.exe.
#include <windows.h>
// The common controls' declarations need the Windows types first.
#include <commctrl.h>

#include <string>

#include "bench/startup/yardstick_layout.h"

namespace {

using pelorin::yardstick::Control;
using pelorin::yardstick::Kind;

constexpr COLORREF kRed = RGB(255, 0, 0);

std::wstring Wide(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The controls' window numbers are their places in the table, counted from one.
const Control* ControlOf(HWND window) {
  const int number = GetDlgCtrlID(window);
  if (number < 1 || number > static_cast<int>(pelorin::yardstick::kControls.size())) return nullptr;
  return &pelorin::yardstick::kControls[static_cast<std::size_t>(number - 1)];
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Texts on the button face, the red ones in red; the edit boxes keep their own colours.
      const Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
      if (control == nullptr || control->kind == Kind::EditBox) break;
      auto dc = reinterpret_cast<HDC>(wParam);
      if (control->red) SetTextColor(dc, kRed);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HFONT ChineseFont(int pixelHeight, int weight, const wchar_t* face) {
  return CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

struct Fonts {
  HFONT songTi = ChineseFont(12, FW_NORMAL, L"宋体");
  HFONT songTiBold = ChineseFont(12, FW_BOLD, L"宋体");
  HFONT kaiTi = ChineseFont(29, FW_BOLD, L"楷体_GB2312");

  HFONT For(pelorin::yardstick::Font font) const {
    switch (font) {
      case pelorin::yardstick::Font::DefaultGui:
        break;
      case pelorin::yardstick::Font::SongTi12:
        return songTi;
      case pelorin::yardstick::Font::SongTi12Bold:
        return songTiBold;
      case pelorin::yardstick::Font::KaiTi29Bold:
        return kaiTi;
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  ~Fonts() {
    DeleteObject(kaiTi);
    DeleteObject(songTiBold);
    DeleteObject(songTi);
  }
};

struct WindowKind {
  const wchar_t* windowClass;
  DWORD style;
  DWORD extendedStyle;
};

WindowKind KindOf(const Control& control) {
  switch (control.kind) {
    case Kind::GroupBox:
      return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::EditBox:
      return {L"EDIT",
              WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER | (control.readOnly ? ES_READONLY : 0u),
              WS_EX_CLIENTEDGE};
    case Kind::Button:
      return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE, 0};
    case Kind::Picture:
      return {L"STATIC", 0, 0};
    case Kind::Label:
      break;
  }
  DWORD style = SS_NOPREFIX;
  if (control.oneLine) {
    style |= SS_CENTERIMAGE | (control.centred ? SS_CENTER : SS_LEFTNOWORDWRAP);
  } else {
    style |= control.centred ? SS_CENTER : SS_LEFT;
  }
  return {L"STATIC", style, 0};
}

void LaunchWebsite(const std::string& address) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::wstring application = std::wstring(folder, length) + L"\\explorer.exe";
  std::wstring commandLine = L"explorer.exe " + Wide(address);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return;
  }
  WaitForInputIdle(process.hProcess, 1000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = Procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = L"YardstickWindow";
  RegisterClassExW(&type);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - pelorin::yardstick::kOuterWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - pelorin::yardstick::kOuterHeight) / 2;
  HWND window =
      CreateWindowExW(0, L"YardstickWindow", L"PelorinV1.0 yardstick",
                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                      left, top, pelorin::yardstick::kOuterWidth, pelorin::yardstick::kOuterHeight,
                      nullptr, nullptr, instance, nullptr);

  const Fonts fonts;
  // From the last control to the first, so that the group boxes lie beneath what they hold.
  const auto& controls = pelorin::yardstick::kControls;
  for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
    const WindowKind kind = KindOf(*control);
    const auto number = static_cast<UINT_PTR>(control.base() - controls.begin());
    HWND created = CreateWindowExW(kind.extendedStyle, kind.windowClass,
                                   Wide(pelorin::yardstick::TextOf(*control)).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style,
                                   control->left, control->top, control->width, control->height,
                                   window, reinterpret_cast<HMENU>(number), instance, nullptr);
    SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.For(control->font)), FALSE);
    if (control->maxLength > 0) SendMessageW(created, EM_LIMITTEXT, control->maxLength, 0);
  }

  LaunchWebsite(pelorin::yardstick::WebsiteAddress());

  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
