// The yardstick for the Windows program's start-up time and memory: the smallest Win32 program
// that shows a window with one Chinese label in 12-pixel "宋体" and one button in bold 29-pixel
// "楷体_GB2312", so that both faces are loaded as in pelorin.exe. Built with the same compiler,
// options and static linking. Built a second time with pelorin.exe's manifest and its set-up of
// the common controls (PELORIN_COMMON_CONTROLS), for the styled yardstick.
#include <windows.h>
#ifdef PELORIN_COMMON_CONTROLS
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HFONT ChineseFont(int pixelHeight, int weight, const wchar_t* face) {
  return CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef PELORIN_COMMON_CONTROLS
  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
#endif
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = Procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = L"MinimalWindow";
  RegisterClassExW(&type);
  HWND window = CreateWindowExW(0, L"MinimalWindow", L"PelorinV1.0 minimal",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 286, 179,
                                451, 410, nullptr, nullptr, instance, nullptr);
  HWND label = CreateWindowExW(0, L"STATIC", L"结果：", WS_CHILD | WS_VISIBLE, 32, 96, 95, 48,
                               window, nullptr, instance, nullptr);
  HWND button = CreateWindowExW(0, L"BUTTON", L"计 算", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 113,
                                162, 240, 48, window, nullptr, instance, nullptr);
  HFONT songTi = ChineseFont(12, FW_NORMAL, L"宋体");
  HFONT kaiTi = ChineseFont(29, FW_BOLD, L"楷体_GB2312");
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(songTi), FALSE);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(kaiTi), FALSE);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(kaiTi);
  DeleteObject(songTi);
  return 0;
}
