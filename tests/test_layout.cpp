/*
 * Checks the start window's layout table against a fixed list of controls, then checks properties
 * that span the whole table: the order the records are stored in, sibling overlap and fit inside
 * the parent, tab order, event bindings, edit box limits and exact label texts. The maker texts
 * are checked two ways: as pure functions of an identity, and as the text the layout actually
 * shows. A fixed-width model of 宋体 at 12 pixels then wraps the default credit, to confirm that it
 * fits label 8 as two lines.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/layout.h"
#include "app/maker_texts.h"
#include "app/text.h"
#include "app/text_wrap.h"

namespace pelorin {
namespace {

using namespace control;

// One expected control. A parent of 0 marks a control placed straight in the window, like the two
// outer group boxes; inWindow is compared with PositionInWindow, not with the record's own left
// and top.
struct PlacedControl {
  const char* name;
  ControlNumber number;
  ControlKind kind;
  ControlNumber parent;
  Point inWindow;
  int width, height;
};

// The control table with each control's corner in the window's client area.
const PlacedControl kExpected[] = {
    {"分组框1", kGroupBox1, ControlKind::GroupBox, 0, {15, 16}, 416, 208},
    {"分组框2", kGroupBox2, ControlKind::GroupBox, 0, {15, 232}, 416, 128},
    {"编辑框1", kEditBox1, ControlKind::EditBox, kGroupBox1, {80, 48}, 29, 24},
    {"按钮1", kButton1, ControlKind::Button, kGroupBox1, {98, 146}, 240, 48},
    {"标签1", kLabel1, ControlKind::Label, kGroupBox1, {32, 96}, 95, 48},
    {"编辑框2", kEditBox2, ControlKind::EditBox, kGroupBox1, {207, 52}, 56, 24},
    {"标签2", kLabel2, ControlKind::Label, kGroupBox1, {168, 48}, 36, 32},
    {"标签3", kLabel3, ControlKind::Label, kGroupBox1, {25, 49}, 53, 24},
    {"标签4", kLabel4, ControlKind::Label, kGroupBox1, {116, 48}, 32, 32},
    {"编辑框3", kEditBox3, ControlKind::EditBox, kGroupBox1, {352, 52}, 48, 24},
    {"标签5", kLabel5, ControlKind::Label, kGroupBox1, {322, 54}, 24, 24},
    {"标签6", kLabel6, ControlKind::Label, kGroupBox1, {179, 102}, 88, 42},
    {"标签7", kLabel7, ControlKind::Label, kGroupBox1, {320, 100}, 88, 40},
    {"图片框1", kPicBox1, ControlKind::PicBox, kGroupBox2, {261, 254}, 160, 56},
    {"标签8", kLabel8, ControlKind::Label, kGroupBox2, {270, 323}, 144, 24},
    {"分组框3", kGroupBox3, ControlKind::GroupBox, kGroupBox2, {16, 248}, 240, 112},
    {"标签9", kLabel9, ControlKind::Label, kGroupBox3, {24, 256}, 224, 98},
    {"标签10", kLabel10, ControlKind::Label, kGroupBox1, {24, 200}, 392, 16},
};

TEST(StartWindowLayout, HoldsEveryControlWithItsKindParentAndPlaceInTheWindow) {
  const Layout& layout = StartWindowLayout();
  // Comparing the count while finding each of the 18 expected numbers means the layout holds no
  // control beyond this list.
  ASSERT_EQ(layout.controls.size(), std::size(kExpected));
  for (const PlacedControl& e : kExpected) {
    const ControlRecord* c = FindControl(layout, e.number);
    // ASSERT rather than EXPECT, because the checks below dereference c.
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_EQ(c->name, e.name);
    EXPECT_EQ(c->kind, e.kind) << e.name;
    EXPECT_EQ(c->parent, e.parent) << e.name;
    EXPECT_EQ(PositionInWindow(layout, *c), e.inWindow) << e.name;
    EXPECT_EQ(c->width, e.width) << e.name;
    EXPECT_EQ(c->height, e.height) << e.name;
    EXPECT_TRUE(c->visible && c->enabled) << e.name;
  }
}

// The name describes creation order; the check is that stored numbers fall strictly, so reading
// from the last record gives ascending numbers, and no number appears twice.
TEST(StartWindowLayout, IsCreatedInAscendingControlNumberFromTheLastStoredRecord) {
  const Layout& layout = StartWindowLayout();
  for (std::size_t i = 1; i < layout.controls.size(); ++i) {
    EXPECT_GT(layout.controls[i - 1].number, layout.controls[i].number) << i;
  }
}

TEST(StartWindowLayout, SiblingsDoNotOverlapAndChildrenLieInsideTheirGroupBox) {
  const Layout& layout = StartWindowLayout();
  for (const ControlRecord& a : layout.controls) {
    // Containment is measured against the parent's width and height, not its position, so left and
    // top here are offsets inside the parent; a control whose parent is not found gets only the
    // overlap check.
    if (const ControlRecord* parent = FindControl(layout, a.parent)) {
      EXPECT_LE(a.left + a.width, parent->width) << a.name;
      EXPECT_LE(a.top + a.height, parent->height) << a.name;
    }
    for (const ControlRecord& b : layout.controls) {
      // Only controls with the same parent are compared, and each pair is checked once in each
      // order.
      if (&a == &b || a.parent != b.parent) continue;
      // Edges are half-open: a control ending at left 100 and a sibling starting at 100 count as
      // apart.
      bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                   a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

TEST(StartWindowLayout, TabOrderRunsEditBox1ButtonEditBox2EditBox3) {
  EXPECT_EQ(TabOrder(StartWindowLayout()),
            (std::vector<ControlNumber>{kEditBox1, kButton1, kEditBox2, kEditBox3}));
}

// The set makes binding order irrelevant, and equality means no binding exists beyond these three;
// the window's own bindings are keyed by the window's number.
TEST(StartWindowLayout, BindsExactlyTheThreeHandlers) {
  const Layout& layout = StartWindowLayout();
  std::set<std::tuple<ControlNumber, std::int32_t, std::string_view>> bindings;
  for (const BindingRecord& b : layout.window.bindings) {
    bindings.insert({layout.window.number, b.event, b.handler});
  }
  for (const ControlRecord& c : layout.controls) {
    for (const BindingRecord& b : c.bindings) bindings.insert({c.number, b.event, b.handler});
  }
  decltype(bindings) expected{{kStartWindow, 0, "OnWindowCreated"},
                              {kButton1, 0, "OnCalculateClicked"},
                              {kPicBox1, -1, "OnBannerMouseDown"}};
  EXPECT_EQ(bindings, expected);
}

TEST(StartWindowLayout, EditBoxesHaveTheirLimitsAndRules) {
  const Layout& layout = StartWindowLayout();
  EXPECT_EQ(FindControl(layout, kEditBox1)->maxLength, 2);
  EXPECT_EQ(FindControl(layout, kEditBox1)->input, InputRule::ShortInteger);
  EXPECT_EQ(FindControl(layout, kEditBox2)->maxLength, 4);
  EXPECT_EQ(FindControl(layout, kEditBox2)->input, InputRule::Integer);
  EXPECT_EQ(FindControl(layout, kEditBox3)->maxLength, 0);
  EXPECT_EQ(FindControl(layout, kEditBox3)->input, InputRule::ReadOnly);
}

// Texts are compared byte for byte, so spaces, full-width punctuation and the \r\n inside label 9
// must survive exactly.
TEST(StartWindowLayout, LabelTextsKeepTheirExactCharacters) {
  const Layout& layout = StartWindowLayout();
  EXPECT_EQ(FindControl(layout, kLabel3)->text, "文件名MON.");
  EXPECT_EQ(FindControl(layout, kLabel4)->text, "wzl wil");
  EXPECT_EQ(FindControl(layout, kButton1)->text, "计 算");
  std::string_view help = FindControl(layout, kLabel9)->text;
  // Six bytes because the text is UTF-8: three spaces plus 请, which takes three bytes.
  EXPECT_EQ(help.substr(0, 6), "   请");
  EXPECT_NE(help.find("如Mon18.wzl请将\"18\" 图片号："), std::string_view::npos);
  EXPECT_NE(help.find("图片号框内\r\n结果："), std::string_view::npos);
  EXPECT_EQ(FindControl(layout, kLabel10)->text,
            "注意：盛大新客户端后面更新的补丁--部分引擎只支持第一个怪物...");
}

TEST(MakerTexts, DeriveTitleCreditAndAddressFromTheIdentity) {
  EXPECT_EQ(WindowTitleFor("korbash.example"), "PelorinV1.0   KORBASH.EXAMPLE");
  EXPECT_EQ(MakerCreditFor("Korbash", "Korbash.EXAMPLE", "123456789"),
            "Korbash： Korbash.example\r\n作 者 QQ：123456789");
  EXPECT_EQ(WebsiteAddressFor("Korbash.Example"), "http://korbash.example/");
  EXPECT_EQ(StartWindowLayout().window.title, WindowTitle());
  EXPECT_EQ(FindControl(StartWindowLayout(), kLabel8)->text, MakerCredit());
}

// 宋体 at 12 pixels: Latin 6 pixels wide, Chinese 12.
int SongTi12Width(std::u16string_view text) {
  // Counts UTF-16 units, so "QQ：" measures 6 + 6 + 12 = 24 pixels.
  int width = 0;
  for (char16_t c : text) width += c < 0x80 ? 6 : 12;
  return width;
}

TEST(MakerTexts, DefaultCreditShowsBothLinesInItsLabel) {
  const ControlRecord& label8 = *FindControl(StartWindowLayout(), kLabel8);
  // The text is carried through GBK into UTF-16 so each Chinese character is one unit for the
  // width function.
  std::vector<std::u16string> lines =
      WrapText(GbkToUtf16(GbkFromUtf8(label8.text)), label8.width, SongTi12Width);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LE(SongTi12Width(lines[0]), label8.width);
  // Seven units: 作, space, 者, space, Q, Q and the full-width colon.
  EXPECT_EQ(lines[1].substr(0, 7), u"作 者 QQ：");
  // Each line takes 12 pixels, so two lines need 24, which is exactly label 8's height in the
  // table above.
  EXPECT_LE(static_cast<int>(lines.size()) * 12, label8.height);
}

TEST(MakerTexts, DefaultWebsiteLiesUnderAReservedTopLevelName) {
  std::string_view address = WebsiteAddress();
  EXPECT_TRUE(address.ends_with(".test/") || address.ends_with(".example/")) << address;
}

}  // namespace
}  // namespace pelorin
