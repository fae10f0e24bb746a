// Starting a program on Windows.
//
// The program is always named to CreateProcess by its full path. Left to itself, CreateProcess
// would look for a bare name such as "explorer.exe" in the program's own folder and in the current
// folder (which the calculator sets to its own folder) before the Windows folder, so a file of
// that name placed beside the calculator would be started instead of the Windows shell. A bare
// name is therefore taken from the system's Windows folder; the command line itself is passed on
// unchanged.
#include <windows.h>

#include <string>
#include <vector>

#include "link/command_line.h"
#include "link/launch.h"
#include "link/show_mode.h"

namespace pelorin {
namespace {

static_assert(show_command::kHide == SW_HIDE);
static_assert(show_command::kShowNormal == SW_SHOWNORMAL);
static_assert(show_command::kShowMinimized == SW_SHOWMINIMIZED);
static_assert(show_command::kShowMaximized == SW_SHOWMAXIMIZED);
static_assert(show_command::kShowNoActivate == SW_SHOWNOACTIVATE);
static_assert(show_command::kMinimize == SW_MINIMIZE);

constexpr DWORD kSettleMilliseconds = 1000;

// The Windows folder shared by all users. (GetWindowsDirectory may give a per-user folder under
// Terminal Services, which the user can write to.)
std::string SystemWindowsFolder() {
  char folder[MAX_PATH];
  const UINT length = GetSystemWindowsDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length);
}

}  // namespace

bool LaunchCommandLine(std::string_view commandLine, bool wait, std::optional<int> showMode) {
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(WindowsShowCommand(showMode));

  const std::string windowsFolder = SystemWindowsFolder();
  if (windowsFolder.empty()) return false;
  const std::optional<std::string> application = WindowsApplicationName(windowsFolder, commandLine);

  // CreateProcessA may write into the command line it is given, so it gets a copy.
  std::vector<char> writableCommandLine(commandLine.begin(), commandLine.end());
  writableCommandLine.push_back('\0');

  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessA(application ? application->c_str() : nullptr, writableCommandLine.data(),
                      nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  if (wait) {
    WaitForSingleObject(process.hProcess, INFINITE);
  } else {
    WaitForInputIdle(process.hProcess, kSettleMilliseconds);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace pelorin
