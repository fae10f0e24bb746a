// The message loop's input step: every mouse, key and focus event bound for the window or one of
// its controls becomes the run time's event before the widget sees it, and the window's keyboard
// rules (Esc closes; Enter and F1 do nothing) are applied here.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/event.h"

namespace pelorin::qt {

// Gives the run time's event number for a Qt event, or none for events that are not input.
std::optional<std::int32_t> InputEventNumber(const QEvent& event);
// Ctrl 1, Shift 2, Alt 4.
std::uint32_t KeyState(Qt::KeyboardModifiers modifiers);

class InputEventFilter : public QObject {
 public:
  struct Hooks {
    // The top-level window, or null once it is gone.
    std::function<QWidget*()> window;
    // Raises a record for the window (source = window number) or a control; false when the
    // window has gone meanwhile.
    std::function<void(EventRecord&)> raise;
    WindowNumber windowNumber;
  };

  explicit InputEventFilter(Hooks hooks) : hooks_(std::move(hooks)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ApplyKeyboardRules(QWidget* window, const QEvent& event);

  Hooks hooks_;
};

}  // namespace pelorin::qt
