// Events: the record that RaiseEvent takes, the event numbers, and handler results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "app/layout.h"

namespace pelorin {

// Event numbers as bindings use them. The same number means different events for different
// sources (0 is "created" for the window, "clicked" for a button and "changed" for an edit box).
namespace event {
inline constexpr std::int32_t kCreated = 0;
inline constexpr std::int32_t kCloseRequested = 1;
inline constexpr std::int32_t kDestroying = 2;
inline constexpr std::int32_t kMoved = 3;
inline constexpr std::int32_t kResized = 4;
inline constexpr std::int32_t kClicked = 0;
inline constexpr std::int32_t kTextChanged = 0;
inline constexpr std::int32_t kLeftButtonDown = -1;
inline constexpr std::int32_t kRightButtonDown = -2;
inline constexpr std::int32_t kLeftDoubleClick = -3;
inline constexpr std::int32_t kMouseMove = -4;
inline constexpr std::int32_t kGotFocus = -7;
inline constexpr std::int32_t kLostFocus = -8;
inline constexpr std::int32_t kKeyDown = -9;
inline constexpr std::int32_t kKeyUp = -10;
inline constexpr std::int32_t kCharacter = -11;
inline constexpr std::int32_t kWheel = -12;
}  // namespace event

// Key state bits of mouse events.
inline constexpr std::uint32_t kCtrlDown = 1;
inline constexpr std::uint32_t kShiftDown = 2;
inline constexpr std::uint32_t kAltDown = 4;

struct EventRecord {
  WindowNumber window = 0;
  ControlNumber control = 0;  // the window's own number for window events
  std::int32_t event = 0;
  std::uint32_t argumentCount = 0;
  std::array<std::uint32_t, 3> arguments{};
  bool hasResult = false;
  std::uint32_t result = 0;
};

// A handler returns no value (nullopt) or one 32-bit value.
using HandlerResult = std::optional<std::uint32_t>;
using Handler = HandlerResult (*)(std::span<const std::uint32_t> arguments);

struct NamedHandler {
  std::string_view name;
  Handler handler;
};

// Builders for the records the window layers raise.
EventRecord MakeEvent(WindowNumber window, ControlNumber source, std::int32_t number);
EventRecord MakeMouseEvent(WindowNumber window, ControlNumber source, std::int32_t number,
                           std::uint16_t x, std::uint16_t y, std::uint32_t keyState);

}  // namespace pelorin
