/*
 * Builds the event records the window layers pass to RaiseEvent, leaving hasResult and result at
 * their defaults for a handler to fill.
 */
#include "app/event.h"

namespace pelorin {

EventRecord MakeEvent(WindowNumber window, ControlNumber source, std::int32_t number) {
  EventRecord record;
  record.window = window;
  record.control = source;
  record.event = number;
  return record;
}

EventRecord MakeMouseEvent(WindowNumber window, ControlNumber source, std::int32_t number,
                           std::uint16_t x, std::uint16_t y, std::uint32_t keyState) {
  EventRecord record = MakeEvent(window, source, number);
  // Mouse events carry exactly three arguments: x, y, then the key-state bits.
  record.argumentCount = 3;
  record.arguments = {x, y, keyState};
  return record;
}

}  // namespace pelorin
