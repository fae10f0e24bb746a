// The Windows entry of pelorin-pictures.exe: OLE for the shell dialogs and drag and drop, the
// common controls, the window on the command line's path, and the message loop.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>

#include "browser/win32/pictures_window.h"
#include "browser/win32/registry_settings.h"

namespace {

// The first argument after the program's own name, as the shell passed it (wide).
std::optional<std::filesystem::path> CommandLinePath() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::optional<std::filesystem::path> path;
  if (arguments != nullptr && count > 1 && arguments[1][0] != L'\0') path = std::filesystem::path(arguments[1]);
  LocalFree(arguments);
  return path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  pelorin::win32::pictures::RegistrySettings settings;
  int exit_code = 1;
  {
    pelorin::win32::pictures::PicturesWindow window(instance, settings);
    if (window.Start(CommandLinePath(), show)) {
      MSG message;
      BOOL got = 0;
      while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (window.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      exit_code = got == 0 ? static_cast<int>(message.wParam) : 1;
    }
  }
  OleUninitialize();
  return exit_code;
}
