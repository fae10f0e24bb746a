// The window's own keyboard rules, applied before a key reaches the control that has the focus:
// Tab and Shift+Tab walk the tab stops, Esc closes the window, Enter does nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "app/layout.h"

namespace pelorin::win32 {

enum class Navigation {
  None,      // the key goes on to the input-event step and the control
  Next,      // focus the next tab stop
  Previous,  // focus the previous tab stop
  Close,     // close the window as its close box does
  Swallow,   // the key does nothing at all
};

Navigation NavigationFor(UINT message, WPARAM key, std::uint32_t keyState);

// The tab stop after (forward) or before the current one, wrapping round; the first tab stop when
// the focus is on none of them. None when there are no tab stops.
std::optional<ControlNumber> NextTabStop(std::span<const ControlNumber> order,
                                         std::optional<ControlNumber> current, bool forward);

}  // namespace pelorin::win32
