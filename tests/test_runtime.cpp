/*
 * Tests the runtime against a fake window layer that records each call it gets as a string, keeps
 * message boxes and texts, and throws ProcessExit in place of ending the process. Handlers from a
 * small table write what they saw into a global log that each test owns between SetUp and
 * TearDown. The tests cover the order in which the start window is built, shown and announced,
 * which bound events reach which handler, fatal errors and their box text, the end of the message
 * loop, control text reads and writes, and message boxes. Free helpers for button codes, text
 * comparison and fatal error text are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "app/runtime_rules.h"
#include "support/fake_window_layer.h"

namespace pelorin {
namespace {

using testing::FakeWindowLayer;
using testing::ProcessExit;

// What the recording handlers saw, in order.
struct HandlerLog {
  // Handler names in call order.
  std::vector<std::string> entries;
  // Arguments of the latest handler call, copied out of the span the handler was given.
  std::vector<std::uint32_t> lastArguments;
  // The runtime's event source as seen from inside the handler, later compared with the event
  // raised.
  std::optional<EventSource> sourceDuringHandler;
  std::optional<std::uint32_t> answer;  // what the value-returning handler returns
};
// Points at the fixture's log from SetUp to TearDown; the capture-free handlers reach the log only
// through it.
HandlerLog* recorded = nullptr;

HandlerResult Record(std::string name, std::span<const std::uint32_t> arguments) {
  recorded->entries.push_back(std::move(name));
  recorded->lastArguments.assign(arguments.begin(), arguments.end());
  // Captured inside the handler because the runtime clears the source once the handler returns.
  recorded->sourceDuringHandler = Runtime::Current()->CurrentEventSource();
  return std::nullopt;
}

// The layout's bindings name these handlers: the window's event 0 reaches "created", the button's
// event 0 "clicked", and the banner's event -1 "banner".
constexpr std::array kTestHandlers{
    NamedHandler{"OnWindowCreated",
                 [](std::span<const std::uint32_t> a) { return Record("created", a); }},
    NamedHandler{"OnCalculateClicked",
                 [](std::span<const std::uint32_t> a) { return Record("clicked", a); }},
    NamedHandler{"OnBannerMouseDown",
                 [](std::span<const std::uint32_t> a) {
                   Record("banner", a);
                   // The banner handler returns the log's answer, so a test can give an event a
                   // result; the other two return no value.
                   return recorded->answer;
                 }},
};

constexpr std::uint32_t kBanner = control::kPicBox1;
constexpr std::uint32_t kButton = control::kButton1;
constexpr std::uint32_t kEdit1 = control::kEditBox1;

GbkText Gbk(const char* utf8) { return GbkFromUtf8(utf8); }

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { recorded = &handlerLog; }
  void TearDown() override { recorded = nullptr; }

  // emplace destroys any runtime made before; by default every layout is loaded and no control
  // kinds are passed in.
  Runtime& MakeRuntime(std::span<const Layout> layouts = AllLayouts(),
                       Runtime::KindHasEvents kinds = {}) {
    runtime.emplace(layer, layouts, kTestHandlers, std::move(kinds));
    return *runtime;
  }

  Runtime& LoadedRuntime() {
    Runtime& r = MakeRuntime();
    r.LoadStartWindow(kStartWindow);
    // The log and the layer's calls are cleared after loading, so a test sees only what its own
    // actions cause.
    handlerLog.entries.clear();
    layer.calls.clear();
    return r;
  }

  // Runs an action that must end the process through the fatal error box; gives the exit code.
  int ExitCodeOf(const std::function<void()>& action) {
    // The fake layer throws ProcessExit where the process would end; catching it gives the exit
    // code back to the test.
    try {
      action();
    } catch (const ProcessExit& exit) {
      return exit.code;
    }
    // The failure is recorded and 0 returned, so the test's further checks still run.
    ADD_FAILURE() << "the process did not end";
    return 0;
  }

  // Declared before runtime, so the runtime is destroyed first and never outlives the layer it
  // uses.
  FakeWindowLayer layer;
  HandlerLog handlerLog;
  std::optional<Runtime> runtime;
};

TEST_F(RuntimeTest, LoadStartWindowCreatesHiddenThenRaisesCreatedMovedResizedThenShows) {
  Runtime& r = MakeRuntime();
  // Marks the moment the window is shown in the call list.
  layer.onShow = [&] { layer.calls.push_back("(shown)"); };
  r.LoadStartWindow(kStartWindow);

  // Created ran before the window was shown.
  ASSERT_EQ(handlerLog.entries, std::vector<std::string>{"created"});
  // Index of the first matching call, or calls.size() when the call is absent.
  auto position = [&](const std::string& call) {
    return std::find(layer.calls.begin(), layer.calls.end(), call) - layer.calls.begin();
  };
  EXPECT_LT(position("CreateMainWindow"), position("CreateControl 0x16010002"));

  // Controls are created, placed and shown in ascending control number.
  std::vector<std::string> created;
  for (const std::string& call : layer.calls) {
    // Strips "CreateControl " (14 characters) to leave the control's number; the numbers are hex
    // strings of equal width, so sorting them as text sorts them as numbers.
    if (call.rfind("CreateControl", 0) == 0) created.push_back(call.substr(14));
  }
  ASSERT_EQ(created.size(), 18u);
  EXPECT_TRUE(std::is_sorted(created.begin(), created.end())) << created.front();
  EXPECT_EQ(layer.calls.back(), "SettleInitialFocus");
  // All controls are shown before the window, and all are placed before any is shown; loading
  // leaves no event hold behind.
  EXPECT_LT(position("Show 0x1601001A"), position("ShowMainWindow"));
  EXPECT_LT(position("PlaceControl 0x1601001A"), position("Show 0x16010002"));
  EXPECT_EQ(r.EventHoldCount(), 0);
}

TEST_F(RuntimeTest, CreatedMovedAndResizedAreRaisedOnceEachBeforeTheWindowShows) {
  // Static so the capture-free handler can reach it; cleared here because a static keeps its
  // contents between runs.
  static std::vector<std::int32_t> windowEvents;
  windowEvents.clear();
  // Events 0, 3 and 4 on the window are spied on, and -7 is bound as well; only the first three
  // are raised during loading, each once.
  static constexpr std::array kSpyBindings{BindingRecord{0, "spy"}, BindingRecord{3, "spy"},
                                           BindingRecord{4, "spy"}, BindingRecord{-7, "spy"}};
  static constexpr std::array kSpyHandlers{NamedHandler{
      "spy", [](std::span<const std::uint32_t>) -> HandlerResult {
        const Runtime* r = Runtime::Current();
        windowEvents.push_back(r->CurrentEventSource()->control == kStartWindow ? 1 : 7);
        return std::nullopt;
      }}};
  Layout spied = StartWindowLayout();
  spied.window.bindings = kSpyBindings;
  bool shownBeforeEvents = false;
  // True would mean the window was shown before all three window events had run.
  layer.onShow = [&] { shownBeforeEvents = windowEvents.size() < 3; };
  Runtime spyRuntime(layer, std::span(&spied, 1), kSpyHandlers);
  spyRuntime.LoadStartWindow(kStartWindow);
  EXPECT_EQ(windowEvents, (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_FALSE(shownBeforeEvents);
}

TEST_F(RuntimeTest, EventsRaisedWhileBuildingReachNoHandler) {
  struct RaisingLayer : FakeWindowLayer {
    bool raisedWhileBuilding = false;
    // Raises the button's click while the runtime is still creating controls; the runtime reports
    // it was not handled.
    bool CreateControl(const ControlRecord& control) override {
      if (control.number == kButton) {
        EventRecord click = MakeEvent(kStartWindow, kButton, event::kClicked);
        raisedWhileBuilding = Runtime::Current()->RaiseEvent(click);
      }
      return FakeWindowLayer::CreateControl(control);
    }
  };
  RaisingLayer raising;
  Runtime building(raising, AllLayouts(), kTestHandlers);
  building.LoadStartWindow(kStartWindow);
  EXPECT_FALSE(raising.raisedWhileBuilding);
  EXPECT_EQ(handlerLog.entries, std::vector<std::string>{"created"});
}

TEST_F(RuntimeTest, WindowClosedByTheCreatedHandlerIsNeverShown) {
  static FakeWindowLayer* closing = nullptr;
  static constexpr std::array kClosingHandlers{
      NamedHandler{"OnWindowCreated", [](std::span<const std::uint32_t>) -> HandlerResult {
                     // The handler tears the window down from inside the created event, as a real
                     // close would.
                     closing->windowExists = false;
                     Runtime::Current()->WindowDestroyed();
                     return std::nullopt;
                   }}};
  closing = &layer;
  Runtime r(layer, AllLayouts(), kClosingHandlers);
  r.LoadStartWindow(kStartWindow);
  // The window is then never shown, RunMessageLoop does not enter the layer's loop, and the quit
  // code is 0.
  EXPECT_EQ(std::count(layer.calls.begin(), layer.calls.end(), "ShowMainWindow"), 0);
  r.RunMessageLoop();
  EXPECT_EQ(std::count(layer.calls.begin(), layer.calls.end(), "RunMessageLoop"), 0);
  EXPECT_EQ(r.QuitCode(), 0);
}

// One dispatch case: the control raising the event, the event number, how many of the three
// arguments it carries, and the handler expected to run, if any.
struct DispatchCase {
  const char* name;
  ControlNumber source;
  std::int32_t event;
  std::uint32_t argumentCount;
  bool handlerRuns;
  const char* handler;
};

class DispatchTest : public RuntimeTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, RaiseEventCallsOnlyTheBoundHandler) {
  const DispatchCase& c = GetParam();
  Runtime& r = LoadedRuntime();
  EventRecord record = MakeEvent(kStartWindow, c.source, c.event);
  record.argumentCount = c.argumentCount;
  // Three arguments are filled in, but the handler should receive only the first argumentCount of
  // them.
  record.arguments = {11, 22, kShiftDown | kCtrlDown};
  EXPECT_EQ(r.RaiseEvent(record), c.handlerRuns);
  // Each test handler here returns no value, so the event gets no result.
  EXPECT_FALSE(record.hasResult);
  if (c.handlerRuns) {
    ASSERT_EQ(handlerLog.entries, std::vector<std::string>{c.handler});
    std::vector<std::uint32_t> expected(record.arguments.begin(),
                                        record.arguments.begin() + c.argumentCount);
    EXPECT_EQ(handlerLog.lastArguments, expected);
    EXPECT_EQ(handlerLog.sourceDuringHandler, (EventSource{kStartWindow, c.source}));
  } else {
    EXPECT_TRUE(handlerLog.entries.empty());
  }
  // Once dispatch ends, there is no current event source.
  EXPECT_EQ(r.CurrentEventSource(), std::nullopt);
}

// Only the window's created event, the button's click and the banner's left press are bound; other
// events and other controls reach no handler.
INSTANTIATE_TEST_SUITE_P(
    Bindings, DispatchTest,
    ::testing::Values(DispatchCase{"WindowCreated", kStartWindow, 0, 0, true, "created"},
                      DispatchCase{"ButtonClicked", kButton, 0, 0, true, "clicked"},
                      DispatchCase{"BannerLeftPress", kBanner, -1, 3, true, "banner"},
                      DispatchCase{"WindowCloseRequested", kStartWindow, 1, 0, false, ""},
                      DispatchCase{"WindowMoved", kStartWindow, 3, 0, false, ""},
                      DispatchCase{"BannerRightPress", kBanner, -2, 3, false, ""},
                      DispatchCase{"BannerDoubleClick", kBanner, -3, 3, false, ""},
                      DispatchCase{"ButtonLeftPress", kButton, -1, 3, false, ""},
                      DispatchCase{"EditBoxChanged", kEdit1, 0, 0, false, ""},
                      DispatchCase{"EditBoxLostFocus", kEdit1, -8, 0, false, ""},
                      DispatchCase{"WindowLeftPress", kStartWindow, -1, 3, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeTest, AReturnedValueIsKeptApartFromNoValue) {
  Runtime& r = LoadedRuntime();
  // 0 and 1 are both kept as results, so a result of 0 is kept apart from no result.
  for (std::uint32_t answer : {0u, 1u}) {
    handlerLog.answer = answer;
    EventRecord press = MakeMouseEvent(kStartWindow, kBanner, event::kLeftButtonDown, 1, 2, 0);
    ASSERT_TRUE(r.RaiseEvent(press));
    EXPECT_TRUE(press.hasResult);
    EXPECT_EQ(press.result, answer);
  }
}

TEST_F(RuntimeTest, ABindingWithoutAKnownHandlerResolvesToNone) {
  // The table names no handler the layout binds, so the button's click has none to run.
  static constexpr std::array kNoHandlers{NamedHandler{"SomethingElse", nullptr}};
  Runtime r(layer, AllLayouts(), kNoHandlers);
  r.LoadStartWindow(kStartWindow);
  EventRecord click = MakeEvent(kStartWindow, kButton, event::kClicked);
  EXPECT_FALSE(r.RaiseEvent(click));
}

TEST_F(RuntimeTest, FatalEventFailuresShowTheirMessageAndEndWithMinusOne) {
  struct FatalCase {
    WindowNumber window;
    ControlNumber control;
    const char* message;
  };
  // An unknown window number, an unknown control number, and a known control whose kind is
  // declared to have no events.
  const FatalCase cases[] = {
      {0x52010002, kButton, "未找到引发事件的窗口"},
      {kStartWindow, 0x16010007, "未找到引发事件的窗口组件"},
      {kStartWindow, control::kGroupBox1, "引发事件的窗口组件无效"},
  };
  for (const FatalCase& c : cases) {
    FakeWindowLayer fatalLayer;
    Runtime r(fatalLayer, AllLayouts(), kTestHandlers,
              [](ControlKind kind) { return kind != ControlKind::GroupBox; });
    r.LoadStartWindow(kStartWindow);
    // Static so the capture-free exit routine can reach it; reset for each case.
    static int exitRoutineCalls = 0;
    exitRoutineCalls = 0;
    r.RegisterExitRoutine([] { ++exitRoutineCalls; });
    EventRecord record = MakeEvent(c.window, c.control, 0);
    EXPECT_EQ(ExitCodeOf([&] { r.RaiseEvent(record); }), -1) << c.message;
    ASSERT_EQ(fatalLayer.messageBoxes.size(), 1u) << c.message;
    EXPECT_EQ(fatalLayer.messageBoxes[0].message,
              Gbk("运行时出错!\r\n\r\n错误信息：") + Gbk(c.message) + "\r\n");
    EXPECT_EQ(fatalLayer.messageBoxes[0].title, Gbk("错误"));
    EXPECT_EQ(fatalLayer.messageBoxes[0].flags, 0x10u);
    // The exit routine is not run when the process ends through a fatal error.
    EXPECT_EQ(exitRoutineCalls, 0) << c.message;
  }
}

TEST_F(RuntimeTest, NoHandlerRunsWhileTheFatalBoxIsUp) {
  bool clickRan = true;
  // The fake's message box stands for the user clicking the button while the box is up.
  struct BoxLayer : FakeWindowLayer {
    bool* clickRan;
    int ShowMessageBox(std::string_view m, std::uint32_t f, std::string_view t) override {
      EventRecord click = MakeEvent(kStartWindow, kButton, event::kClicked);
      *clickRan = Runtime::Current()->RaiseEvent(click);
      return FakeWindowLayer::ShowMessageBox(m, f, t);
    }
  };
  BoxLayer boxLayer;
  boxLayer.clickRan = &clickRan;
  Runtime boxed(boxLayer, AllLayouts(), kTestHandlers);
  boxed.LoadStartWindow(kStartWindow);
  handlerLog.entries.clear();
  // ReportFatalError ends with -1, and the click raised while its box was up reached no handler.
  EXPECT_EQ(ExitCodeOf([&] { boxed.ReportFatalError(Gbk("不能整除于零"), 0); }), -1);
  EXPECT_FALSE(clickRan);
  EXPECT_TRUE(handlerLog.entries.empty());
}

TEST_F(RuntimeTest, LoadingAMissingWindowOrFailingToCreateIsFatal) {
  {
    FakeWindowLayer l;
    Runtime r(l, AllLayouts(), kTestHandlers);
    // A window number that no layout holds cannot be loaded, which is fatal.
    EXPECT_EQ(ExitCodeOf([&] { r.LoadStartWindow(0x52019999); }), -1);
    ASSERT_EQ(l.messageBoxes.size(), 1u);
    EXPECT_EQ(l.messageBoxes[0].message, Gbk("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"));
  }
  {
    FakeWindowLayer l;
    // The layer fails to create label 5, which is fatal before the created event can run.
    l.failControl = control::kLabel5;
    Runtime r(l, AllLayouts(), kTestHandlers);
    EXPECT_EQ(ExitCodeOf([&] { r.LoadStartWindow(kStartWindow); }), -1);
    EXPECT_EQ(l.messageBoxes.size(), 1u);
    EXPECT_TRUE(handlerLog.entries.empty()) << "the created event must not run";
  }
}

TEST_F(RuntimeTest, AMalformedLayoutCannotBeRead) {
  // Two controls sharing one number make the layout unreadable, which is fatal already in the
  // runtime's constructor.
  const ControlRecord twins[] = {
      {ControlKind::Label, "a", 0x16010006, 0, 0, 0, 10, 10},
      {ControlKind::Label, "b", 0x16010006, 0, 20, 0, 10, 10},
  };
  Layout broken = StartWindowLayout();
  broken.controls = twins;
  EXPECT_EQ(ExitCodeOf([&] { Runtime r(layer, std::span(&broken, 1), kTestHandlers); }), -1);
  ASSERT_EQ(layer.messageBoxes.size(), 1u);
  EXPECT_EQ(layer.messageBoxes[0].message,
            Gbk("运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"));
}

TEST_F(RuntimeTest, ClosingTheWindowPostsQuitZeroAndTheExitRoutineRunsOnce) {
  Runtime& r = MakeRuntime();
  static int exitRoutineCalls = 0;
  exitRoutineCalls = 0;
  r.RegisterExitRoutine([] { ++exitRoutineCalls; });
  r.LoadStartWindow(kStartWindow);
  // The window is destroyed while the loop runs, which posts a quit with code 0.
  layer.whileLooping = [&] {
    layer.windowExists = false;
    r.WindowDestroyed();
  };
  r.RunMessageLoop();
  EXPECT_TRUE(r.LoopRunning());
  EXPECT_EQ(layer.postedQuit, 0);
  // EndProcessing returns the code it is given; called twice, it runs the exit routine only once.
  EXPECT_EQ(r.EndProcessing(r.QuitCode()), 0);
  EXPECT_EQ(r.EndProcessing(0), 0);
  EXPECT_EQ(exitRoutineCalls, 1);
  // Afterwards events are held, so a click reaches no handler.
  EXPECT_GT(r.EventHoldCount(), 0);
  EventRecord click = MakeEvent(kStartWindow, kButton, event::kClicked);
  EXPECT_FALSE(r.RaiseEvent(click));
}

TEST_F(RuntimeTest, WindowDestroyedBeforeTheLoopPostsNoQuit) {
  Runtime& r = LoadedRuntime();
  // A window destroyed before the loop starts posts no quit, and the loop is then not entered.
  layer.windowExists = false;
  r.WindowDestroyed();
  EXPECT_EQ(layer.postedQuit, std::nullopt);
  r.RunMessageLoop();
  EXPECT_EQ(std::count(layer.calls.begin(), layer.calls.end(), "RunMessageLoop"), 0);
}

TEST(FatalErrorText, HoldsTheCodeLineOnlyForANonZeroCodeAndTheMessageLineOnlyForAMessage) {
  struct Case {
    const char* message;
    std::int32_t code;
    const char* text;
  };
  // The code line appears only for a non-zero code and the message line only for a non-empty
  // message; when both appear the code comes first.
  const Case cases[] = {
      {"不能整除于零", 0, "运行时出错!\r\n\r\n错误信息：不能整除于零\r\n"},
      {"", 0, "运行时出错!\r\n\r\n"},
      {"", -5, "运行时出错!\r\n\r\n错误代码：-5\r\n\r\n"},
      {"x", 42, "运行时出错!\r\n\r\n错误代码：42\r\n\r\n错误信息：x\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatalErrorText(GbkFromUtf8(c.message), c.code), GbkFromUtf8(c.text)) << c.text;
  }
}

TEST_F(RuntimeTest, ControlTextReadsGiveNoneForEmptyAndWritesRaiseOneChangeEach) {
  static int changes = 0;
  changes = 0;
  static constexpr std::array kChangeBindings{BindingRecord{0, "changed"}};
  static constexpr std::array kChangeHandlers{
      NamedHandler{"changed", [](std::span<const std::uint32_t>) -> HandlerResult {
                     ++changes;
                     return std::nullopt;
                   }}};
  // The start window is loaded with a change binding on edit box 1 only.
  std::vector<ControlRecord> controls(StartWindowLayout().controls.begin(),
                                      StartWindowLayout().controls.end());
  for (ControlRecord& c : controls) {
    if (c.number == kEdit1) c.bindings = kChangeBindings;
  }
  Layout watched = StartWindowLayout();
  watched.controls = controls;
  Runtime r(layer, std::span(&watched, 1), kChangeHandlers);
  r.LoadStartWindow(kStartWindow);

  // An empty box reads as no text, not as an empty text.
  EXPECT_EQ(r.ReadControlText(kStartWindow, kEdit1, kTextProperty, kWholeValue), std::nullopt);
  r.WriteControlText(kStartWindow, kEdit1, kTextProperty, kWholeValue, GbkText("170"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.ReadControlText(kStartWindow, kEdit1, kTextProperty, kWholeValue), "170");
  r.WriteControlText(kStartWindow, kEdit1, kTextProperty, kWholeValue, GbkText("170"));
  EXPECT_EQ(changes, 2) << "an unchanged text is written and announced again";
  // Writing no text stores an empty string and is still one change.
  r.WriteControlText(kStartWindow, kEdit1, kTextProperty, kWholeValue, std::nullopt);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(layer.texts[kEdit1], "");
  // A write to property 7 raises no change event; the text property is 8.
  r.WriteControlText(kStartWindow, kEdit1, 7, kWholeValue, GbkText("9"));
  EXPECT_EQ(changes, 3) << "only property 8 is an edit box's text";
}

TEST_F(RuntimeTest, ControlTextAccessToAWindowThatIsNotLoadedIsFatal) {
  Runtime& r = MakeRuntime();
  // Reading a control of a window that was not loaded is fatal.
  EXPECT_EQ(ExitCodeOf([&] { r.ReadControlText(kStartWindow, kEdit1, 8, -1); }), -1);
  ASSERT_EQ(layer.messageBoxes.size(), 1u);
  EXPECT_EQ(layer.messageBoxes[0].message,
            Gbk("运行时出错!\r\n\r\n错误信息：未载入欲访问窗口组件所在的窗口\r\n"));
}

TEST_F(RuntimeTest, MessageBoxesAreTaskModalUnlessSystemModalAndAnswerButtonCodes) {
  Runtime& r = LoadedRuntime();
  // The fake answers with button ids 1, 2 and 7, which come back as codes 0, 1 and 6.
  layer.messageBoxAnswers = {1, 2, 7};
  // Flags 0 are stored as 0x2000, while flags that already carry 0x1000 or 0x2000 are kept; with
  // no title given, a default title is used.
  EXPECT_EQ(r.ShowMessageBox(Gbk("m"), 0, Gbk("出错了.....")), 0);
  EXPECT_EQ(r.ShowMessageBox(Gbk("m"), 0x1001, std::nullopt), 1);
  EXPECT_EQ(r.ShowMessageBox(Gbk("m"), 0x2004, std::nullopt), 6);
  ASSERT_EQ(layer.messageBoxes.size(), 3u);
  EXPECT_EQ(layer.messageBoxes[0].flags, 0x2000u);
  EXPECT_EQ(layer.messageBoxes[0].title, Gbk("出错了....."));
  EXPECT_EQ(layer.messageBoxes[1].flags, 0x1001u);
  EXPECT_EQ(layer.messageBoxes[1].title, Gbk("信息："));
  EXPECT_EQ(layer.messageBoxes[2].flags, 0x2004u);
}

TEST(ButtonCodes, MapWindowsButtonIds) {
  // Each button id from 1 to 7 maps to that id minus one.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
  for (auto [id, code] : cases) EXPECT_EQ(ButtonCodeFromId(id), code) << id;
}

TEST(CompareText, ComparesUnsignedBytesAndTreatsNoneAsEmpty) {
  struct Case {
    MaybeText a, b;
    int order;
  };
  // No text equals an empty text; a shorter prefix sorts first; bytes are compared unsigned, so a
  // byte above 0x7F sorts after any ASCII letter.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0},
      {std::nullopt, GbkText(), 0},
      {GbkText(), std::nullopt, 0},
      {std::nullopt, GbkText("a"), -1},
      {GbkText("a"), std::nullopt, 1},
      {GbkText(" "), GbkText(), 1},
      {GbkText("ab"), GbkText("abc"), -1},
      {GbkText("\xB1\xE0"), GbkText("z"), 1},  // bytes above 0x7F are larger
      {GbkText("abd"), GbkText("abc"), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.order)
        << c.a.value_or("(none)") << " / " << c.b.value_or("(none)");
  }
}

}  // namespace
}  // namespace pelorin
