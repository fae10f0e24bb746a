// The calculate command against a window layer without windows: the texts it reads and writes,
// the order of the boxes' change events, and the message box for empty input.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "support/fake_window_layer.h"

namespace pelorin {
namespace {

using namespace control;
using testing::FakeWindowLayer;

// Every change event of the three edit boxes, with the box's text at that moment.
std::vector<std::pair<ControlNumber, GbkText>>* changes = nullptr;

// Handler bound to every edit box's change event: it takes the box from the runtime's current
// event source and appends the text the layer holds for that box right then, so the fixture sees
// each intermediate value the command writes.
HandlerResult RecordChange(std::span<const std::uint32_t>) {
  ControlNumber box = Runtime::Current()->CurrentEventSource()->control;
  changes->push_back({box, Runtime::Current()->Layer().ReadText(box)});
  return std::nullopt;
}

// The binding names the handler as text; the runtime finds the function through kHandlers, so the
// two names must match.
constexpr std::array kChangeBinding{BindingRecord{0, "RecordChange"}};
constexpr std::array kHandlers{NamedHandler{"RecordChange", RecordChange}};

class CalculateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler is a plain function, so it reaches this fixture's vector through the global
    // pointer; TearDown clears it so nothing writes into a destroyed fixture afterwards.
    changes = &seen;
    // A copy of the start window's controls, so adding bindings leaves the shared layout
    // untouched.
    controls.assign(StartWindowLayout().controls.begin(), StartWindowLayout().controls.end());
    for (ControlRecord& c : controls) {
      // Only edit boxes get the recording binding; every other control keeps its own.
      if (c.kind == ControlKind::EditBox) c.bindings = kChangeBinding;
    }
    watched = StartWindowLayout();
    watched.controls = controls;
    // runtime is the last member, so it is destroyed before the layer and the layout it was built
    // from.
    runtime.emplace(layer, std::span(&watched, 1), kHandlers);
    runtime->LoadStartWindow(kStartWindow);
  }
  void TearDown() override { changes = nullptr; }

  // Sets the texts the fake layer returns for the three boxes and forgets the calls and reads made
  // while the window loaded, so each test checks only what the click does; box 3 defaults to
  // empty.
  void Type(const char* box1, const char* box2, const char* box3 = "") {
    layer.texts = {{kEditBox1, box1}, {kEditBox2, box2}, {kEditBox3, box3}};
    layer.calls.clear();
    layer.reads.clear();
  }

  std::vector<std::pair<ControlNumber, GbkText>> seen;
  std::vector<ControlRecord> controls;
  Layout watched{};
  FakeWindowLayer layer;
  std::optional<Runtime> runtime;
};

struct CalculationCase {
  const char* name;
  const char* archive;
  const char* picture;
  const char* result;
  std::array<const char*, 6> changedTexts;  // the box texts seen at each change event
};

class CalculationTest : public CalculateTest,
                        public ::testing::WithParamInterface<CalculationCase> {};

// The change order follows the command's steps: box 1 gets archive minus one, then that times ten,
// box 2 gets the picture divided by 720, box 3 gets box 1 plus box 2, then box 2 and box 1 are set
// to zero. For 18 and 4320: 17, 170, 6, 176, 0, 0.
TEST_P(CalculationTest, ShowsTheCodeAndLeavesZeroInBothInputs) {
  const CalculationCase& c = GetParam();
  Type(c.archive, c.picture);
  OnCalculateClicked();
  EXPECT_EQ(layer.texts[kEditBox3], c.result);
  EXPECT_EQ(layer.texts[kEditBox1], "0");
  EXPECT_EQ(layer.texts[kEditBox2], "0");
  const std::array<ControlNumber, 6> order{kEditBox1, kEditBox1, kEditBox2,
                                           kEditBox3, kEditBox2, kEditBox1};
  // ASSERT, so the loop below never indexes past the recorded events.
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(seen[i].first, order[i]) << "change " << i;
    EXPECT_EQ(seen[i].second, c.changedTexts[i]) << "change " << i;
  }
  EXPECT_TRUE(layer.messageBoxes.empty());
}

// Division truncates toward zero: 719 stays in slot 0, 720 gives 1, -1 still gives 0 and -720
// gives -1. Archive 0 gives -10, which is also what a second click computes from the zeros a first
// click leaves. Blank boxes count as not empty and give zero, and the picture text 1.#INF gives 0
// in box 2. At the thirteen significant digits shown, subtracting one from the large archive
// leaves its text unchanged.
INSTANTIATE_TEST_SUITE_P(
    AppearanceCodes, CalculationTest,
    ::testing::Values(
        CalculationCase{"Archive18", "18", "4320", "176", {"17", "170", "6", "176", "0", "0"}},
        CalculationCase{"LastOfFirstBlock", "1", "719", "0", {"0", "0", "0", "0", "0", "0"}},
        CalculationCase{"FirstOfSecondBlock", "1", "720", "1", {"0", "0", "1", "1", "0", "0"}},
        CalculationCase{"LastOfSecondBlock", "1", "1439", "1", {"0", "0", "1", "1", "0", "0"}},
        CalculationCase{"ThirdBlock", "1", "1440", "2", {"0", "0", "2", "2", "0", "0"}},
        CalculationCase{
            "LargestTypable", "99", "9999", "993", {"98", "980", "13", "993", "0", "0"}},
        CalculationCase{
            "NegativePicture", "18", "-720", "169", {"17", "170", "-1", "169", "0", "0"}},
        CalculationCase{
            "TruncatesTowardZero", "18", "-1", "170", {"17", "170", "0", "170", "0", "0"}},
        CalculationCase{
            "NegativeArchive", "-9", "4320", "-94", {"-10", "-100", "6", "-94", "0", "0"}},
        CalculationCase{"SecondClick", "0", "0", "-10", {"-1", "-10", "0", "-10", "0", "0"}},
        CalculationCase{"BlanksAreNotEmpty", " ", " ", "-10", {"-1", "-10", "0", "-10", "0", "0"}},
        CalculationCase{
            "ProgramWrittenTexts",
            "1.234567890123e+013",
            "1.#INF",
            "1.234567890123e+014",
            {"1.234567890123e+013", "1.234567890123e+014", "0", "1.234567890123e+014", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With box 1 empty the command reads no other box, raises one message box and writes nothing, so
// no change event fires.
TEST_F(CalculateTest, EmptyArchiveBoxShowsTheMessageWithoutReadingThePictureBox) {
  Type("", "4320", "176");
  OnCalculateClicked();
  EXPECT_EQ(layer.reads, std::vector<ControlNumber>{kEditBox1});
  ASSERT_EQ(layer.messageBoxes.size(), 1u);
  EXPECT_EQ(layer.messageBoxes[0].message, GbkFromUtf8("请输入计算的文件名.图片代码"));
  EXPECT_EQ(layer.messageBoxes[0].title, GbkFromUtf8("出错了....."));
  EXPECT_EQ(layer.messageBoxes[0].flags, 0x2000u) << "OK only, no icon, task-modal";
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(layer.texts[kEditBox1], "");
  EXPECT_EQ(layer.texts[kEditBox2], "4320");
  EXPECT_EQ(layer.texts[kEditBox3], "176");
}

// Box 1 is filled but box 2 is empty: both are read before the message, and still no box is
// written.
TEST_F(CalculateTest, EmptyPictureBoxShowsTheMessageAndChangesNothing) {
  Type("18", "", "5");
  OnCalculateClicked();
  EXPECT_EQ(layer.reads, (std::vector<ControlNumber>{kEditBox1, kEditBox2}));
  ASSERT_EQ(layer.messageBoxes.size(), 1u);
  EXPECT_EQ(layer.messageBoxes[0].title, GbkFromUtf8("出错了....."));
  EXPECT_TRUE(seen.empty());
  // rfind at position 0 matches only at the start, so this flags any recorded call whose text
  // begins with WriteText.
  for (const std::string& call : layer.calls) {
    EXPECT_EQ(call.rfind("WriteText", 0), std::string::npos) << call;
  }
  EXPECT_EQ(layer.texts[kEditBox1], "18");
  EXPECT_EQ(layer.texts[kEditBox3], "5");
}

}  // namespace
}  // namespace pelorin
