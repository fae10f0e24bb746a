// The show modes of LaunchCommandLine and the Windows show commands they stand for.
#pragma once

#include <optional>

namespace pelorin {

// Windows show-command values (the SW_ constants), spelled out so the mapping can be checked on
// every platform; launch_win32.cpp asserts that they agree with <windows.h>.
namespace show_command {
inline constexpr int kHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowNoActivate = 4;
inline constexpr int kMinimize = 6;
}  // namespace show_command

// Show mode 1..6 gives hide, normal, minimized, maximized, no-activate and minimize. A mode left
// out means normal; modes below 1 count as 1 and modes above 6 as 6.
int WindowsShowCommand(std::optional<int> showMode);

}  // namespace pelorin
