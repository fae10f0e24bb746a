#include "app/win32/message_loop.h"

#include "app/event.h"
#include "app/win32/input_events.h"
#include "app/win32/keyboard_navigation.h"
#include "app/win32/win32_layer.h"

namespace pelorin::win32 {
namespace {

bool BelongsToMainWindow(const Win32Layer& layer, HWND target) {
  HWND window = layer.MainWindow();
  return window != nullptr && target != nullptr && (target == window || IsChild(window, target));
}

// Tab, Shift+Tab, Esc and Enter for the start window; true when the key was used up here.
bool ApplyKeyboardRules(Win32Layer& layer, const MSG& message) {
  if (!BelongsToMainWindow(layer, message.hwnd)) return false;
  switch (NavigationFor(message.message, message.wParam, CurrentKeyState())) {
    case Navigation::None:
      return false;
    case Navigation::Next:
      layer.MoveFocus(true);
      return true;
    case Navigation::Previous:
      layer.MoveFocus(false);
      return true;
    case Navigation::Close:
      SendMessageW(layer.MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case Navigation::Swallow:
      return true;
  }
  return false;
}

// Raises the input event of a mouse or keyboard message; true when the message must not be
// dispatched (a handler returned false, or the window is gone).
bool ConsumedByInputEvent(Win32Layer& layer, const MSG& message) {
  std::optional<InputEvent> input =
      InputEventFor(message.message, message.wParam, message.lParam, CurrentKeyState());
  if (!input) return false;
  std::optional<ControlNumber> source = layer.SourceOf(message.hwnd);
  if (!source || layer.LoadedLayout() == nullptr) return false;
  EventRecord record = MakeEvent(layer.LoadedLayout()->window.number, *source, input->number);
  record.argumentCount = input->argumentCount;
  record.arguments = input->arguments;
  layer.Raise(record);
  if (!layer.MainWindowExists()) return true;
  return record.hasResult && record.result == 0;
}

}  // namespace

void HandleQueuedMessage(Win32Layer& layer, const MSG& message) {
  if (ApplyKeyboardRules(layer, message)) return;
  if (ConsumedByInputEvent(layer, message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunQueue(Win32Layer& layer) {
  MSG message;
  for (;;) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 0;
    HandleQueuedMessage(layer, message);
  }
}

}  // namespace pelorin::win32
