// The input-event step's mapping: which run-time event a queued mouse or keyboard message
// becomes, with its arguments.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

namespace pelorin::win32 {

struct InputEvent {
  std::int32_t number;
  std::uint32_t argumentCount;
  std::array<std::uint32_t, 3> arguments;
};

// Mouse messages give x and y (the low and high halves of the position word, unsigned) and the
// key state; key messages give the virtual key and the key state; a typed character gives its
// code; the wheel gives its signed delta and the key state. Other messages give none.
std::optional<InputEvent> InputEventFor(UINT message, WPARAM wParam, LPARAM lParam,
                                        std::uint32_t keyState);

// Ctrl 1, Shift 2, Alt 4, as the keyboard stands while the message is handled.
std::uint32_t CurrentKeyState();

}  // namespace pelorin::win32
