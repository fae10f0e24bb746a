/*
 * Maps Qt input events to the run time's event numbers and raises them for the window, or for the
 * control that owns the widget, before that widget handles them. The filter is installed for the
 * whole application, so it first finds the source by walking up from the widget to the nearest
 * ancestor that carries a control number; widgets of other windows are ignored. Mouse events are
 * raised only for the control under the pointer, and carry the position and the modifier bits.
 * After the handler runs, the event is swallowed when the window has gone or the handler gave a
 * zero result; otherwise the keyboard rules decide.
 */
#include "app/qt/input_event_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/qt/control_widgets.h"

namespace pelorin::qt {
namespace {

// The control that owns a widget, or the window itself; none for widgets of other windows.
std::optional<ControlNumber> SourceOf(QWidget* widget, QWidget* window, WindowNumber windowNumber) {
  if (widget == nullptr || window == nullptr || widget->window() != window) return std::nullopt;
  if (widget == window) return windowNumber;
  // An untagged child counts for its nearest tagged ancestor below the window; with none, the
  // widget has no source.
  for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget()) {
    if (std::optional<ControlNumber> number = ControlNumberOf(w)) return number;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> InputEventNumber(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress: {
      Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
      if (button == Qt::LeftButton) return event::kLeftButtonDown;
      if (button == Qt::RightButton) return event::kRightButtonDown;
      return std::nullopt;
    }
    // A double click of any button is reported as the left double click.
    case QEvent::MouseButtonDblClick:
      return event::kLeftDoubleClick;
    case QEvent::MouseMove:
      return event::kMouseMove;
    case QEvent::Wheel:
      return event::kWheel;
    case QEvent::KeyPress:
      return event::kKeyDown;
    case QEvent::KeyRelease:
      return event::kKeyUp;
    case QEvent::FocusIn:
      return event::kGotFocus;
    case QEvent::FocusOut:
      return event::kLostFocus;
    default:
      return std::nullopt;
  }
}

std::uint32_t KeyState(Qt::KeyboardModifiers modifiers) {
  std::uint32_t state = 0;
  if (modifiers & Qt::ControlModifier) state |= kCtrlDown;
  if (modifiers & Qt::ShiftModifier) state |= kShiftDown;
  if (modifiers & Qt::AltModifier) state |= kAltDown;
  return state;
}

bool InputEventFilter::ApplyKeyboardRules(QWidget* window, const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  Qt::KeyboardModifiers modifiers =
      key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  switch (key.key()) {
    case Qt::Key_Escape:
      // Esc held with Ctrl, Shift or Alt passes on; other modifiers are masked out and do not stop
      // the close.
      if (modifiers != Qt::NoModifier) return false;
      window->close();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F1:
      // Enter, Return and F1 are swallowed whatever the modifiers, so no widget acts on them.
      return true;
    default:
      return false;
  }
}

bool InputEventFilter::eventFilter(QObject* watched, QEvent* event) {
  std::optional<std::int32_t> number = InputEventNumber(*event);
  // Events that are not input, and input sent to objects that are not widgets, go on untouched.
  if (!number || !watched->isWidgetType()) return false;
  QWidget* window = hooks_.window();
  auto* widget = static_cast<QWidget*>(watched);
  std::optional<ControlNumber> source = SourceOf(widget, window, hooks_.windowNumber);
  if (!source) return false;

  const bool isMouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonDblClick ||
                       event->type() == QEvent::MouseMove;
  if (isMouse) {
    // Qt offers a press that a control leaves unhandled to its parents too; the event belongs
    // to the control under the pointer alone.
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    // When the pointer is over no child, the window itself is the target. A parent that is offered
    // a press its child ignored gets a different source here and lets the press pass.
    QWidget* under = window->childAt(window->mapFromGlobal(mouse.globalPosition().toPoint()));
    if (SourceOf(under ? under : window, window, hooks_.windowNumber) != source) return false;
  }

  if (event->type() == QEvent::FocusOut) {
    // An input box tidies its text before its lost-focus event, unless a popup (its own
    // context menu) only borrowed the focus.
    if (auto* edit = dynamic_cast<EditBox*>(widget);
        edit && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      edit->NormaliseOnFocusLoss();
    }
  }

  // Events other than mouse events carry only the source and the event number.
  EventRecord record = MakeEvent(hooks_.windowNumber, *source, *number);
  if (isMouse) {
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    QPoint at = mouse.position().toPoint();
    // Coordinates are relative to the watched widget and cast to 16 bits, so an x of -1 becomes
    // 65535.
    record =
        MakeMouseEvent(hooks_.windowNumber, *source, *number, static_cast<std::uint16_t>(at.x()),
                       static_cast<std::uint16_t>(at.y()), KeyState(mouse.modifiers()));
  }
  hooks_.raise(record);
  if (hooks_.window() == nullptr) return true;  // the handler closed the window: drop the input
  if (record.hasResult && record.result == 0) return true;  // the handler consumed it
  // Only key presses that the handler has not consumed reach the window's keyboard rules.
  return ApplyKeyboardRules(window, *event);
}

}  // namespace pelorin::qt
