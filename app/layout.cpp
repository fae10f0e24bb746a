// StartWindow as data. The controls are stored from the highest control number down: the run
// time creates them from the last stored to the first, so they are created in ascending number.
#include "app/layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/maker_texts.h"

namespace pelorin {
namespace {

using namespace control;

// These are the explicit 12- and 29-pixel faces; labels without one use kDefaultFont, the system's
// GUI font.
constexpr FontSpec kSongTi12{"宋体", 12, kNormalWeight};
constexpr FontSpec kSongTi12Bold{"宋体", 12, kBoldWeight};
constexpr FontSpec kKaiTi29Bold{"楷体_GB2312", 29, kBoldWeight};

// Event 0 means "created" on the window and "clicked" on the button, and -1 on the banner is a
// left button press. Each binding is resolved by its handler name at run time.
constexpr std::array kWindowBindings{BindingRecord{0, "OnWindowCreated"}};
constexpr std::array kButtonBindings{BindingRecord{0, "OnCalculateClicked"}};
constexpr std::array kBannerBindings{BindingRecord{-1, "OnBannerMouseDown"}};

constexpr char kLabel1Text[] = "输入客户端内mon后的数字如 “mon1.wzl” 请输入 “1”";
constexpr char kLabel6Text[] = "请输入MON里 你需要计算的图片编号";
constexpr char kLabel7Text[] = "请将计算后的结果写入怪物DB-“APPR”段";
// Adjacent literals join into one UTF-8 string with a CR LF break inside it, shown wrapped in
// label 9.
constexpr char kLabel9Text[] =
    "   请使用“Wil编辑器”打开客户端内“Data”MON段填写说明：文件内字段为Mon.wzl或者Mon.wil "
    "请将Mon后面的数值填写在第一个编辑框内，如Mon18.wzl请将"
    "\"18\""
    " 图片号：打开WZL文件后选择你要计算的图片代码.任意一张填写在图片号框内"
    "\r\n"
    "结果：请将计算出来的结果写如“怪物DB数据库-APPR”即可！";
constexpr char kLabel10Text[] = "注意：盛大新客户端后面更新的补丁--部分引擎只支持第一个怪物...";

// Every edit box sits in kGroupBox1, is a tab stop and centres its text. A maxLength of 0 leaves
// the read-only result box unlimited.
ControlRecord EditBox(std::string_view name, ControlNumber number, int left, int top, int width,
                      int height, int maxLength, InputRule input) {
  ControlRecord r{ControlKind::EditBox, name, number, kGroupBox1, left, top, width, height};
  r.tabStop = true;
  r.align = HorizontalAlign::Centre;
  r.maxLength = maxLength;
  r.input = input;
  return r;
}

// The trailing parameters default to black text, the default GUI font and left alignment.
ControlRecord Label(std::string_view name, ControlNumber number, ControlNumber parent, int left,
                    int top, int width, int height, std::string_view text, LineMode lines,
                    Rgb colour = kBlack, FontSpec font = kDefaultFont,
                    HorizontalAlign align = HorizontalAlign::Left) {
  ControlRecord r{ControlKind::Label, name, number, parent, left, top, width, height};
  r.text = text;
  r.lines = lines;
  r.textColour = colour;
  r.font = font;
  r.align = align;
  return r;
}

// Group boxes keep their title in text and are not tab stops.
ControlRecord GroupBox(std::string_view name, ControlNumber number, ControlNumber parent, int left,
                       int top, int width, int height, std::string_view title) {
  ControlRecord r{ControlKind::GroupBox, name, number, parent, left, top, width, height};
  r.text = title;
  return r;
}

// Buttons sit in kGroupBox1 and get the 29-pixel bold face and the clicked binding.
ControlRecord Button(std::string_view name, ControlNumber number, int left, int top, int width,
                     int height, std::string_view title) {
  ControlRecord r{ControlKind::Button, name, number, kGroupBox1, left, top, width, height};
  r.tabStop = true;
  r.text = title;
  r.font = kKaiTi29Bold;
  r.align = HorizontalAlign::Centre;
  r.bindings = kButtonBindings;
  return r;
}

// The banner sits in kGroupBox2 and reports a left button press through its binding.
ControlRecord Banner(std::string_view name, ControlNumber number, int left, int top, int width,
                     int height) {
  ControlRecord r{ControlKind::PicBox, name, number, kGroupBox2, left, top, width, height};
  r.picture = Picture::Banner;
  r.bindings = kBannerBindings;
  return r;
}

// Entries run from kLabel10 down to kGroupBox1. Reversed creation therefore builds both outer
// group boxes before their children, and kGroupBox3 before label 9 inside it. Because every tabKey
// is 0, TabOrder yields kEditBox1, kButton1, kEditBox2, kEditBox3.
std::array<ControlRecord, 18> BuildControls() {
  constexpr auto kOneLine = LineMode::OneLineCentred;
  constexpr auto kWrapped = LineMode::Wrapped;
  return {
      Label("标签10", kLabel10, kGroupBox1, 9, 184, 392, 16, kLabel10Text, kOneLine),
      Label("标签9", kLabel9, kGroupBox3, 8, 8, 224, 98, kLabel9Text, kWrapped, kRed),
      GroupBox("分组框3", kGroupBox3, kGroupBox2, 1, 16, 240, 112, ""),
      Label("标签8", kLabel8, kGroupBox2, 255, 91, 144, 24, MakerCredit(), kWrapped, kBlack,
            kSongTi12Bold, HorizontalAlign::Centre),
      Banner("图片框1", kPicBox1, 246, 22, 160, 56),
      Label("标签7", kLabel7, kGroupBox1, 305, 84, 88, 40, kLabel7Text, kWrapped, kRed),
      Label("标签6", kLabel6, kGroupBox1, 164, 86, 88, 42, kLabel6Text, kWrapped, kRed),
      Label("标签5", kLabel5, kGroupBox1, 307, 38, 24, 24, "结果", kOneLine),
      EditBox("编辑框3", kEditBox3, 337, 36, 48, 24, 0, InputRule::ReadOnly),
      Label("标签4", kLabel4, kGroupBox1, 101, 32, 32, 32, "wzl wil", kWrapped),
      Label("标签3", kLabel3, kGroupBox1, 10, 33, 53, 24, "文件名MON.", kOneLine),
      Label("标签2", kLabel2, kGroupBox1, 153, 32, 36, 32, "图片号", kOneLine),
      EditBox("编辑框2", kEditBox2, 192, 36, 56, 24, 4, InputRule::Integer),
      Label("标签1", kLabel1, kGroupBox1, 17, 80, 95, 48, kLabel1Text, kWrapped, kRed, kSongTi12),
      Button("按钮1", kButton1, 83, 130, 240, 48, "计 算"),
      EditBox("编辑框1", kEditBox1, 65, 32, 29, 24, 2, InputRule::ShortInteger),
      GroupBox("分组框2", kGroupBox2, 0, 15, 232, 416, 128, "使用说明"),
      GroupBox("分组框1", kGroupBox1, 0, 15, 16, 416, 208, "计算区"),
  };
}

}  // namespace

// Both statics are built once, on the first call. The Layout's span points into the static array,
// so it stays valid for the whole run.
const Layout& StartWindowLayout() {
  static const std::array<ControlRecord, 18> controls = BuildControls();
  static const Layout layout{
      WindowRecord{kStartWindow, WindowTitle(), 451, 410, true, true, kWindowBindings},
      controls,
  };
  return layout;
}

// A one-element span over the start window's static layout.
std::span<const Layout> AllLayouts() { return {&StartWindowLayout(), 1}; }

const ControlRecord* FindControl(const Layout& layout, ControlNumber number) {
  // A linear search that returns the first match. Number 0 (the window) matches no control here,
  // so it yields nullptr.
  auto found = std::find_if(layout.controls.begin(), layout.controls.end(),
                            [number](const ControlRecord& c) { return c.number == number; });
  return found == layout.controls.end() ? nullptr : &*found;
}

// Parent offsets are added until the chain reaches 0. Label 9 at (8, 8) inside kGroupBox3 (1, 16)
// inside kGroupBox2 (15, 232) lands at (24, 256).
Point PositionInWindow(const Layout& layout, const ControlRecord& control) {
  Point position{control.left, control.top};
  for (const ControlRecord* parent = FindControl(layout, control.parent); parent != nullptr;
       parent = FindControl(layout, parent->parent)) {
    position.x += parent->left;
    position.y += parent->top;
  }
  return position;
}

std::vector<ControlNumber> TabOrder(const Layout& layout) {
  // Creation order runs from the last stored control to the first.
  std::vector<const ControlRecord*> stops;
  for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) {
    // Hidden or disabled tab stops are left out.
    if (it->tabStop && it->visible && it->enabled) stops.push_back(&*it);
  }
  // stable_sort keeps creation order among equal keys, which is how ties fall to ascending control
  // number.
  std::stable_sort(stops.begin(), stops.end(), [](const ControlRecord* a, const ControlRecord* b) {
    return a->tabKey < b->tabKey;
  });
  std::vector<ControlNumber> order;
  for (const ControlRecord* stop : stops) order.push_back(stop->number);
  return order;
}

}  // namespace pelorin
