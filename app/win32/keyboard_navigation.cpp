#include "app/win32/keyboard_navigation.h"

#include <algorithm>

#include "app/event.h"

namespace pelorin::win32 {

Navigation NavigationFor(UINT message, WPARAM key, std::uint32_t keyState) {
  if (message != WM_KEYDOWN) return Navigation::None;
  const bool ctrlOrAlt = (keyState & (kCtrlDown | kAltDown)) != 0;
  switch (key) {
    case VK_TAB:
      if (ctrlOrAlt) return Navigation::None;
      return (keyState & kShiftDown) ? Navigation::Previous : Navigation::Next;
    case VK_ESCAPE:
      return keyState == 0 ? Navigation::Close : Navigation::None;
    case VK_RETURN:
      // No default button and no Enter-moves-focus: the key is taken here so that no control
      // sees it (a single-line edit box would beep at the carriage return).
      return Navigation::Swallow;
    default:
      return Navigation::None;
  }
}

std::optional<ControlNumber> NextTabStop(std::span<const ControlNumber> order,
                                         std::optional<ControlNumber> current, bool forward) {
  if (order.empty()) return std::nullopt;
  auto found = current ? std::find(order.begin(), order.end(), *current) : order.end();
  if (found == order.end()) return order.front();
  auto index = static_cast<std::size_t>(found - order.begin());
  std::size_t count = order.size();
  return order[forward ? (index + 1) % count : (index + count - 1) % count];
}

}  // namespace pelorin::win32
