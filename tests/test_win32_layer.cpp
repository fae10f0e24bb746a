// The Win32 window layer with real windows (under Wine inside Xvfb in the tests): the events it
// raises and their order, seen through a copy of the start window's layout in which every event
// of interest is bound to a handler that records it.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/event.h"
#include "app/layout.h"
#include "app/runtime.h"
#include "app/win32/win32_layer.h"

namespace pelorin::win32 {
namespace {

using namespace control;

// Handlers are plain entries in a constexpr table, so they reach the current test's log through
// this pointer; it is set in SetUp and cleared in TearDown.
std::vector<std::string>* recorded = nullptr;
// What the Close handler returns; nullopt lets the close go ahead, and a test sets 0 to refuse it.
std::optional<std::uint32_t> closeAnswer;

// Short names used in log entries; any control not listed is logged as "other".
std::string NameOf(ControlNumber number) {
  switch (number) {
    case kStartWindow: return "window";
    case kEditBox1: return "edit1";
    case kEditBox2: return "edit2";
    case kEditBox3: return "edit3";
    case kButton1: return "button";
    case kPicBox1: return "banner";
    default: return "other";
  }
}

// Builds an entry such as "pressed button 7 9 0": the event, the control the runtime is
// dispatching, then each argument. It relies on Runtime::Current() being mid-dispatch, so it may
// only run inside a handler.
HandlerResult Record(const char* what, std::span<const std::uint32_t> arguments) {
  std::string entry = std::string(what) + " " + NameOf(Runtime::Current()->CurrentEventSource()->control);
  for (std::uint32_t argument : arguments) entry += " " + std::to_string(argument);
  recorded->push_back(entry);
  return std::nullopt;
}

// The runtime finds handlers by these names through the bindings below; every one records, and
// only Close returns a chosen answer.
constexpr std::array kHandlers{
    NamedHandler{"Created", [](std::span<const std::uint32_t> a) { return Record("created", a); }},
    NamedHandler{"Close",
                 [](std::span<const std::uint32_t> a) {
                   Record("close", a);
                   return closeAnswer;
                 }},
    NamedHandler{"Destroying", [](std::span<const std::uint32_t> a) { return Record("destroying", a); }},
    NamedHandler{"Moved", [](std::span<const std::uint32_t> a) { return Record("moved", a); }},
    NamedHandler{"Resized", [](std::span<const std::uint32_t> a) { return Record("resized", a); }},
    NamedHandler{"Changed", [](std::span<const std::uint32_t> a) { return Record("changed", a); }},
    NamedHandler{"Clicked", [](std::span<const std::uint32_t> a) { return Record("clicked", a); }},
    NamedHandler{"Pressed", [](std::span<const std::uint32_t> a) { return Record("pressed", a); }},
    NamedHandler{"DoubleClick",
                 [](std::span<const std::uint32_t> a) { return Record("double-click", a); }},
    NamedHandler{"GotFocus", [](std::span<const std::uint32_t> a) { return Record("got-focus", a); }},
    NamedHandler{"LostFocus", [](std::span<const std::uint32_t> a) { return Record("lost-focus", a); }},
};

// The window reports its life cycle and geometry; the edit, button and banner tables add the
// control events each test looks for.
constexpr std::array kWindowBindings{
    BindingRecord{event::kCreated, "Created"}, BindingRecord{event::kCloseRequested, "Close"},
    BindingRecord{event::kDestroying, "Destroying"}, BindingRecord{event::kMoved, "Moved"},
    BindingRecord{event::kResized, "Resized"},
};
constexpr std::array kEditBindings{
    BindingRecord{event::kTextChanged, "Changed"},
    BindingRecord{event::kGotFocus, "GotFocus"},
    BindingRecord{event::kLostFocus, "LostFocus"},
};
constexpr std::array kButtonBindings{
    BindingRecord{event::kClicked, "Clicked"},
    BindingRecord{event::kLeftButtonDown, "Pressed"},
    BindingRecord{event::kGotFocus, "GotFocus"},
    BindingRecord{event::kLostFocus, "LostFocus"},
};
constexpr std::array kBannerBindings{
    BindingRecord{event::kLeftButtonDown, "Pressed"},
    BindingRecord{event::kLeftDoubleClick, "DoubleClick"},
};

// The start window's layout with the recording bindings.
struct RecordingLayout {
  // A mutable copy of the start window's controls, so their bindings can be replaced without
  // touching the shared layout.
  std::vector<ControlRecord> controls;
  Layout layout;

  // The window record is taken from the start layout, and the control list is filled in only after
  // every binding below is set.
  RecordingLayout()
      : controls(StartWindowLayout().controls.begin(), StartWindowLayout().controls.end()),
        layout{StartWindowLayout().window, {}} {
    for (ControlRecord& c : controls) {
      if (c.kind == ControlKind::EditBox) c.bindings = kEditBindings;
      if (c.kind == ControlKind::Button) c.bindings = kButtonBindings;
      // Edit boxes and buttons get bindings by kind, and the banner picture box by its number.
      if (c.number == kPicBox1) c.bindings = kBannerBindings;
    }
    layout.window.bindings = kWindowBindings;
    layout.controls = controls;
  }
};

class Win32LayerTest : public ::testing::Test {
 protected:
  // The log pointer and close answer are set before the runtime exists, because loading the start
  // window already raises Created, Moved, Resized and GotFocus events that Record writes.
  void SetUp() override {
    OleInitialize(nullptr);
    recorded = &log;
    closeAnswer.reset();
    runtime.emplace(layer, std::span<const Layout>(&recording.layout, 1), kHandlers);
    runtime->LoadStartWindow(kStartWindow);
    ASSERT_TRUE(layer.MainWindowExists());
  }
  // Processing ends and the runtime is destroyed while recorded still points at the log, so events
  // raised during shutdown have somewhere to go.
  void TearDown() override {
    runtime->EndProcessing(0);
    runtime.reset();
    recorded = nullptr;
  }

  HWND Window(ControlNumber control) { return layer.WindowOf(control); }
  std::string Text(ControlNumber control) { return layer.ReadText(control); }
  void Type(ControlNumber control, std::wstring_view characters) {
    // SendMessageW delivers each character synchronously through the control's own filtering;
    // lParam 1 is a repeat count of one.
    for (wchar_t c : characters) SendMessageW(Window(control), WM_CHAR, c, 1);
  }

  // Declared before runtime, so the log, layout and layer are built before SetUp emplaces the
  // runtime that refers to them.
  std::vector<std::string> log;
  RecordingLayout recording;
  Win32Layer layer{GetModuleHandleW(nullptr)};
  std::optional<Runtime> runtime;
};

TEST_F(Win32LayerTest, LoadingRaisesCreatedMovedResizedThenOneGotFocusOnTheFirstTabStop) {
  // Loading raises the window's three events first, then exactly one focus event for the first tab
  // stop.
  EXPECT_EQ(log, (std::vector<std::string>{"created window", "moved window", "resized window",
                                           "got-focus edit1"}));
  EXPECT_EQ(layer.FocusedControl(), kEditBox1);
  EXPECT_TRUE(IsWindowVisible(layer.MainWindow()));
  RECT outer;
  GetWindowRect(layer.MainWindow(), &outer);
  EXPECT_EQ(outer.right - outer.left, 451);
  EXPECT_EQ(outer.bottom - outer.top, 410);
}

TEST_F(Win32LayerTest, ControlsInsideGroupBoxesAreTheirChildren) {
  // Nesting follows the group boxes: a control inside a group box is a child of that box's window,
  // and the third group box is a child of the second.
  EXPECT_EQ(GetParent(Window(kEditBox1)), Window(kGroupBox1));
  EXPECT_EQ(GetParent(Window(kPicBox1)), Window(kGroupBox2));
  EXPECT_EQ(GetParent(Window(kGroupBox3)), Window(kGroupBox2));
  EXPECT_EQ(GetParent(Window(kLabel9)), Window(kGroupBox3));
  EXPECT_EQ(GetParent(Window(kGroupBox1)), layer.MainWindow());
  // The button must not be a default push button, which would react to Enter.
  EXPECT_EQ(GetWindowLongPtrW(Window(kButton1), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
}

TEST_F(Win32LayerTest, EachProgramWriteRaisesExactlyOneChangeEventAndIgnoresTheTypingLimit) {
  log.clear();
  // Writing the same text twice still raises two change events, one per write.
  runtime->WriteControlText(kStartWindow, kEditBox1, kTextProperty, kWholeValue, "170");
  runtime->WriteControlText(kStartWindow, kEditBox1, kTextProperty, kWholeValue, "170");
  runtime->WriteControlText(kStartWindow, kEditBox3, kTextProperty, kWholeValue, "-94");
  EXPECT_EQ(log, (std::vector<std::string>{"changed edit1", "changed edit1", "changed edit3"}));
  EXPECT_EQ(Text(kEditBox1), "170");  // longer than the two characters a user may type
  EXPECT_EQ(Text(kEditBox3), "-94");  // read-only for the user only

  // Writing nullopt makes the text read back as nullopt.
  runtime->WriteControlText(kStartWindow, kEditBox2, kTextProperty, kWholeValue, std::nullopt);
  EXPECT_EQ(runtime->ReadControlText(kStartWindow, kEditBox2, kTextProperty, kWholeValue),
            std::nullopt);
}

TEST_F(Win32LayerTest, TypedCharactersAreFilteredAndEachAcceptedOneIsAChange) {
  log.clear();
  // Of "a1 .b计-" only '1' and '-' are accepted, and each accepted character raises one change.
  Type(kEditBox1, L"a1 .b计-");
  EXPECT_EQ(Text(kEditBox1), "1-");
  EXPECT_EQ(log, (std::vector<std::string>{"changed edit1", "changed edit1"}));
  Type(kEditBox1, L"2");  // the third character is over the limit
  EXPECT_EQ(Text(kEditBox1), "1-");

  // The second box takes at most four digits, so "0720x5" stops at "0720"; the result box refuses
  // all typing.
  Type(kEditBox2, L"0720x5");
  EXPECT_EQ(Text(kEditBox2), "0720");
  Type(kEditBox3, L"12");
  EXPECT_EQ(Text(kEditBox3), "");
}

// CF_UNICODETEXT needs a terminating zero; after SetClipboardData the clipboard owns the memory,
// so it is not freed here.
void PutOnClipboard(HWND owner, std::wstring_view text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* copy = static_cast<wchar_t*>(GlobalLock(data));
  text.copy(copy, text.size());
  copy[text.size()] = L'\0';
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
}

TEST_F(Win32LayerTest, APasteStopsAtItsFirstLineBreakAndKeepsTheTypingLimit) {
  // "1\n234" pastes only "1"; below, "123456\r\n7" is cut at the line break and then to the
  // four-character limit, giving "1234".
  PutOnClipboard(layer.MainWindow(), L"1\n234");
  SetFocus(Window(kEditBox1));
  Type(kEditBox1, L"\x16");  // Ctrl+V
  EXPECT_EQ(Text(kEditBox1), "1");

  PutOnClipboard(layer.MainWindow(), L"123456\r\n7");
  SendMessageW(Window(kEditBox2), WM_PASTE, 0, 0);
  EXPECT_EQ(Text(kEditBox2), "1234");

  SendMessageW(Window(kEditBox3), WM_PASTE, 0, 0);  // read-only for the user
  EXPECT_EQ(Text(kEditBox3), "");
}

TEST_F(Win32LayerTest, LeavingAnInputBoxNormalisesItBeforeItsLostFocusEvent) {
  // "07" is tidied to "7" when focus leaves, and that change is raised before the lost-focus
  // event.
  Type(kEditBox1, L"07");
  log.clear();
  SetFocus(Window(kButton1));
  EXPECT_EQ(Text(kEditBox1), "7");
  EXPECT_EQ(log, (std::vector<std::string>{"changed edit1", "lost-focus edit1", "got-focus button"}));

  // A text that needs no tidying raises no change.
  log.clear();
  // The button to edit1 to edit2 walk leaves "7" unchanged, so no change event appears between the
  // focus events.
  SetFocus(Window(kEditBox1));
  SetFocus(Window(kEditBox2));
  EXPECT_EQ(log, (std::vector<std::string>{"lost-focus button", "got-focus edit1",
                                           "lost-focus edit1", "got-focus edit2"}));
}

TEST_F(Win32LayerTest, APressOnTheButtonIsRaisedFirstThenTheBoxIsNormalisedThenTheClick) {
  // "-0" tidies to empty when the press takes focus from the box.
  Type(kEditBox1, L"-0");
  log.clear();
  HWND button = Window(kButton1);
  // Both messages are posted, so nothing runs until ProcessPendingMessages; the press is raised
  // before the focus move, and the click only after the release.
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
  PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(7, 9));
  layer.ProcessPendingMessages();
  EXPECT_EQ(Text(kEditBox1), "");
  EXPECT_EQ(log, (std::vector<std::string>{"pressed button 7 9 0", "changed edit1",
                                           "lost-focus edit1", "got-focus button",
                                           "clicked button"}));
}

// Two presses of the real mouse at a point of the screen, as the system's input queue delivers
// them, not posted messages.
void PressLeftButtonTwiceAt(POINT point) {
  // Absolute SendInput coordinates span 0 to 65535 across the screen; for example x = 512 on a
  // 1024-pixel screen becomes MulDiv(512, 65535, 1023) = 32800.
  const LONG x = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  const LONG y = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  INPUT presses[4]{};
  const DWORD buttons[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                            MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 4; ++i) {
    presses[i].type = INPUT_MOUSE;
    presses[i].mi.dx = x;
    presses[i].mi.dy = y;
    // Every event carries the same absolute position, so all four land on the same point and the
    // system can pair them into a double click.
    presses[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons[i];
  }
  SendInput(4, presses, sizeof(INPUT));
}

TEST_F(Win32LayerTest, ADoubleClickOnTheBannerIsOnePressThenADoubleClick) {
  HWND banner = Window(kPicBox1);
  // Real input goes to the window under the cursor only if the window is in front.
  SetForegroundWindow(layer.MainWindow());
  RECT area;
  GetClientRect(banner, &area);
  POINT centre{area.right / 2, area.bottom / 2};
  ClientToScreen(banner, &centre);
  layer.ProcessPendingMessages();
  log.clear();

  PressLeftButtonTwiceAt(centre);
  // Input from SendInput arrives through the system queue at its own pace, so the log is polled
  // for up to five seconds until both entries appear.
  const DWORD deadline = GetTickCount() + 5000;
  while (log.size() < 2 && GetTickCount() < deadline) {
    layer.ProcessPendingMessages();
    Sleep(10);
  }
  // Arguments are the click point in the banner's client coordinates, then 0; the second press
  // arrives as a double click, not a second press.
  const std::string where =
      " " + std::to_string(area.right / 2) + " " + std::to_string(area.bottom / 2) + " 0";
  EXPECT_EQ(log, (std::vector<std::string>{"pressed banner" + where, "double-click banner" + where}));
}

TEST_F(Win32LayerTest, TabWalksTheTabStopsThroughTheNestedGroupBoxes) {
  std::vector<ControlNumber> visited;
  for (int i = 0; i < 4; ++i) {
    // Each Tab is posted to whichever window has focus now; four presses from edit1 go round all
    // four stops and back to edit1.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    layer.ProcessPendingMessages();
    visited.push_back(layer.FocusedControl().value_or(0));
  }
  EXPECT_EQ(visited, (std::vector<ControlNumber>{kButton1, kEditBox2, kEditBox3, kEditBox1}));
}

TEST_F(Win32LayerTest, GroupBoxesPassColourRequestsOnSoTheResultBoxStaysWhite) {
  HWND result = Window(kEditBox3);
  HDC dc = GetDC(result);
  // The colour request is sent to the result box's parent; a white stock brush and a white
  // background show it reached the code that colours the result box.
  LRESULT brush = SendMessageW(GetParent(result), WM_CTLCOLORSTATIC,
                               reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(result));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  ReleaseDC(result, dc);
}

TEST_F(Win32LayerTest, ACloseHandlerReturningFalseKeepsTheWindowOtherwiseItIsDestroyed) {
  // The Close handler answers 0, so the window stays and the last entry is the close request.
  closeAnswer = 0;
  SendMessageW(layer.MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(layer.MainWindowExists());
  EXPECT_EQ(log.back(), "close window");

  // With no answer the close goes ahead: the log starts with the close request and ends with the
  // window's Destroying event.
  closeAnswer.reset();
  log.clear();
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);  // Esc closes as the close box does
  layer.ProcessPendingMessages();
  EXPECT_FALSE(layer.MainWindowExists());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "close window");
  EXPECT_EQ(log.back(), "destroying window");
}

}  // namespace
}  // namespace pelorin::win32
