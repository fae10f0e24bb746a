// The Windows entry of pelorin-pictures.exe: OLE for the shell dialogs and drag and drop, the
// common controls, the window on the command line's path and monster table, and the message loop.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "browser/tables/monster_table_source.h"
#include "browser/tables/monster_texts.h"
#include "browser/win32/pictures_window.h"
#include "browser/win32/registry_settings.h"
#include "browser/win32/utf8_text.h"
#include "version.h"

namespace {

// The arguments after the program's own name, as the shell passed them (wide): a folder or an
// archive, "--monsters TABLE" and "--items TABLE".
pelorin::browser::PicturesCommandLine ParsedCommandLine() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> utf8;
  for (int i = 1; arguments != nullptr && i < count; ++i) {
    utf8.push_back(pelorin::win32::pictures::Utf8(arguments[i]));
  }
  LocalFree(arguments);
  return pelorin::browser::ParsePicturesCommandLine(utf8);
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
    const pelorin::browser::PicturesCommandLine command_line = ParsedCommandLine();
    if (command_line.wants_help || command_line.wants_version) {
      // A program without a console answers in a message box.
      const std::string text = command_line.wants_help
                                   ? std::string(pelorin::browser::texts::kPicturesUsage)
                                   : std::string("pelorin-pictures ") + PELORIN_VERSION_TEXT;
      MessageBoxW(nullptr, pelorin::win32::pictures::Wide(text).c_str(), L"Pelorin 图库",
                  MB_OK | MB_ICONINFORMATION);
      exit_code = 0;
    } else if (window.Start(command_line.pictures, show)) {
      window.monsters().Start(command_line.monster_table, command_line.problem);
      window.items().Start(command_line.item_table);
      if (command_line.item_table) window.ShowItems(true);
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
