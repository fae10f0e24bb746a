/*
 * Maps window messages to the program's input events, each with an event number, an argument count
 * and up to three 32-bit arguments. Unlisted messages give no event. CurrentKeyState packs the
 * Ctrl, Shift and Alt state that callers pass in.
 */
#include "app/win32/input_events.h"

#include "app/event.h"

namespace pelorin::win32 {
namespace {

InputEvent WithPosition(std::int32_t number, LPARAM position, std::uint32_t keyState) {
  auto word = static_cast<std::uint32_t>(position);
  // The low word is x and the high word is y, each kept as an unsigned 16-bit value, so x = -1
  // arrives as 65535.
  return {number, 3, {word & 0xFFFFu, (word >> 16) & 0xFFFFu, keyState}};
}

}  // namespace

std::optional<InputEvent> InputEventFor(UINT message, WPARAM wParam, LPARAM lParam,
                                        std::uint32_t keyState) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return WithPosition(event::kLeftButtonDown, lParam, keyState);
    case WM_RBUTTONDOWN:
      return WithPosition(event::kRightButtonDown, lParam, keyState);
    case WM_LBUTTONDBLCLK:
      return WithPosition(event::kLeftDoubleClick, lParam, keyState);
    case WM_MOUSEMOVE:
      return WithPosition(event::kMouseMove, lParam, keyState);
    case WM_MOUSEWHEEL: {
      // The delta is signed; sign extension turns -120 into 0xFFFFFF88 in the argument.
      auto delta = static_cast<std::int16_t>(HIWORD(wParam));
      return InputEvent{event::kWheel, 2, {static_cast<std::uint32_t>(delta), keyState, 0}};
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return InputEvent{event::kKeyDown, 2, {static_cast<std::uint32_t>(wParam), keyState, 0}};
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return InputEvent{event::kKeyUp, 2, {static_cast<std::uint32_t>(wParam), keyState, 0}};
    case WM_CHAR:
      return InputEvent{event::kCharacter, 1, {static_cast<std::uint32_t>(wParam), 0, 0}};
    default:
      return std::nullopt;
  }
}

std::uint32_t CurrentKeyState() {
  std::uint32_t state = 0;
  // A negative result (high bit set) means the key is down.
  if (GetKeyState(VK_CONTROL) < 0) state |= kCtrlDown;
  if (GetKeyState(VK_SHIFT) < 0) state |= kShiftDown;
  if (GetKeyState(VK_MENU) < 0) state |= kAltDown;
  return state;
}

}  // namespace pelorin::win32
