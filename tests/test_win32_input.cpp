// The Win32 layer's input rules: which run-time event a queued message becomes, and what the
// window's own keyboard handling does with a key.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/event.h"
#include "app/layout.h"
#include "app/win32/input_events.h"
#include "app/win32/keyboard_navigation.h"

namespace pelorin::win32 {
namespace {

// A mouse message and the run-time event number it should become.
struct MouseCase {
  const char* name;
  UINT message;
  std::int32_t event;
};

TEST(InputEvents, MouseMessagesCarryUnsignedPositionHalvesAndKeyState) {
  constexpr std::array cases{
      MouseCase{"left press", WM_LBUTTONDOWN, event::kLeftButtonDown},
      MouseCase{"right press", WM_RBUTTONDOWN, event::kRightButtonDown},
      MouseCase{"left double click", WM_LBUTTONDBLCLK, event::kLeftDoubleClick},
      MouseCase{"move", WM_MOUSEMOVE, event::kMouseMove},
  };
  // x = 12, y = 200 (0x00C8) in the position word; a negative x (-2 = 0xFFFE) stays unsigned.
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<InputEvent> input =
        InputEventFor(c.message, MK_LBUTTON, MAKELPARAM(12, 200), kCtrlDown | kAltDown);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->number, c.event);
    EXPECT_EQ(input->argumentCount, 3u);
    EXPECT_EQ(input->arguments, (std::array<std::uint32_t, 3>{12, 200, 5}));

    // MAKELPARAM(-2, 7) stores x as the WORD 0xFFFE; the expectation below shows it is not
    // sign-extended.
    input = InputEventFor(c.message, 0, MAKELPARAM(-2, 7), 0);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->arguments[0], 0xFFFEu);
    EXPECT_EQ(input->arguments[1], 7u);
  }
}

TEST(InputEvents, KeysCharactersAndWheel) {
  // A key-down event carries the virtual key code and then the key state.
  std::optional<InputEvent> down = InputEventFor(WM_KEYDOWN, 'A', 0, kShiftDown);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->number, event::kKeyDown);
  EXPECT_EQ(down->arguments[0], static_cast<std::uint32_t>('A'));
  EXPECT_EQ(down->arguments[1], kShiftDown);

  // WM_SYSKEYDOWN, sent while Alt is held, becomes the same kKeyDown event as a plain key press.
  std::optional<InputEvent> altDown = InputEventFor(WM_SYSKEYDOWN, VK_F4, 0, kAltDown);
  ASSERT_TRUE(altDown.has_value());
  EXPECT_EQ(altDown->number, event::kKeyDown);

  std::optional<InputEvent> up = InputEventFor(WM_KEYUP, VK_SPACE, 0, 0);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->number, event::kKeyUp);

  // A typed character is one argument, the UTF-16 code unit taken from wParam.
  std::optional<InputEvent> typed = InputEventFor(WM_CHAR, L'计', 0, 0);
  ASSERT_TRUE(typed.has_value());
  EXPECT_EQ(typed->number, event::kCharacter);
  EXPECT_EQ(typed->argumentCount, 1u);
  EXPECT_EQ(typed->arguments[0], static_cast<std::uint32_t>(L'计'));

  // The wheel delta is the high word of wParam; -120 is stored as the WORD 0xFF88 and must come
  // back as -120 when read as a signed 32-bit value.
  std::optional<InputEvent> wheel =
      InputEventFor(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, 0);
  ASSERT_TRUE(wheel.has_value());
  EXPECT_EQ(wheel->number, event::kWheel);
  EXPECT_EQ(static_cast<std::int32_t>(wheel->arguments[0]), -120);
}

TEST(InputEvents, OtherMessagesAreNotInput) {
  // Button releases such as WM_LBUTTONUP are not input events here; only presses, double clicks
  // and moves are.
  for (UINT message : {WM_PAINT, WM_TIMER, WM_LBUTTONUP, WM_SETFOCUS, WM_COMMAND}) {
    EXPECT_FALSE(InputEventFor(message, 0, 0, 0).has_value()) << message;
  }
}

struct KeyCase {
  const char* name;
  UINT message;
  WPARAM key;
  std::uint32_t keyState;
  Navigation expected;
};

TEST(KeyboardNavigation, WindowKeys) {
  // Tab moves focus only alone or with Shift, Esc closes only with no modifier, Enter is swallowed
  // even with Ctrl, and key releases and WM_SYSKEYDOWN never navigate.
  constexpr std::array cases{
      KeyCase{"Tab", WM_KEYDOWN, VK_TAB, 0, Navigation::Next},
      KeyCase{"Shift+Tab", WM_KEYDOWN, VK_TAB, kShiftDown, Navigation::Previous},
      KeyCase{"Ctrl+Tab", WM_KEYDOWN, VK_TAB, kCtrlDown, Navigation::None},
      KeyCase{"Esc", WM_KEYDOWN, VK_ESCAPE, 0, Navigation::Close},
      KeyCase{"Shift+Esc", WM_KEYDOWN, VK_ESCAPE, kShiftDown, Navigation::None},
      KeyCase{"Ctrl+Esc", WM_KEYDOWN, VK_ESCAPE, kCtrlDown, Navigation::None},
      KeyCase{"Enter", WM_KEYDOWN, VK_RETURN, 0, Navigation::Swallow},
      KeyCase{"Ctrl+Enter", WM_KEYDOWN, VK_RETURN, kCtrlDown, Navigation::Swallow},
      KeyCase{"F1", WM_KEYDOWN, VK_F1, 0, Navigation::None},
      KeyCase{"Space", WM_KEYDOWN, VK_SPACE, 0, Navigation::None},
      KeyCase{"a digit", WM_KEYDOWN, '7', 0, Navigation::None},
      KeyCase{"Tab released", WM_KEYUP, VK_TAB, 0, Navigation::None},
      KeyCase{"Alt+F4", WM_SYSKEYDOWN, VK_F4, kAltDown, Navigation::None},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(NavigationFor(c.message, c.key, c.keyState), c.expected) << c.name;
  }
}

TEST(KeyboardNavigation, TabStopsOfTheStartWindowWrapRound) {
  using namespace control;
  // The tab stops are the focusable controls of the start window in the order shown: both input
  // boxes in the first group, the button, then the result box.
  std::vector<ControlNumber> order = TabOrder(StartWindowLayout());
  ASSERT_EQ(order, (std::vector<ControlNumber>{kEditBox1, kButton1, kEditBox2, kEditBox3}));

  // The walk wraps: forward from the last stop gives the first, backward from the first gives the
  // last.
  EXPECT_EQ(NextTabStop(order, kEditBox1, true), kButton1);
  EXPECT_EQ(NextTabStop(order, kButton1, true), kEditBox2);
  EXPECT_EQ(NextTabStop(order, kEditBox2, true), kEditBox3);
  EXPECT_EQ(NextTabStop(order, kEditBox3, true), kEditBox1);
  EXPECT_EQ(NextTabStop(order, kEditBox1, false), kEditBox3);
  EXPECT_EQ(NextTabStop(order, kEditBox2, false), kButton1);
  // Focus on no tab stop (the window itself, a label): the first tab stop.
  EXPECT_EQ(NextTabStop(order, std::nullopt, true), kEditBox1);
  // A control that is no tab stop starts at the first stop even when going backward; an empty
  // order has no stop to give.
  EXPECT_EQ(NextTabStop(order, kLabel1, false), kEditBox1);
  EXPECT_EQ(NextTabStop({}, kEditBox1, true), std::nullopt);
}

}  // namespace
}  // namespace pelorin::win32
