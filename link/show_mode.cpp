/*
 * Turns a launch show mode into a Windows show command by clamping the mode and looking it up in a
 * table.
 */
#include "link/show_mode.h"

#include <algorithm>
#include <array>

namespace pelorin {

int WindowsShowCommand(std::optional<int> showMode) {
  constexpr std::array kByMode{show_command::kHide,           show_command::kShowNormal,
                               show_command::kShowMinimized,  show_command::kShowMaximized,
                               show_command::kShowNoActivate, show_command::kMinimize};
  constexpr int kNormalMode = 2;
  // A missing mode becomes 2, which gives kShowNormal. Mode 0 clamps to 1, which gives kHide (0).
  // Mode 9 clamps to 6, which gives kMinimize (6).
  const int mode = std::clamp(showMode.value_or(kNormalMode), 1, static_cast<int>(kByMode.size()));
  return kByMode[static_cast<std::size_t>(mode - 1)];
}

}  // namespace pelorin
