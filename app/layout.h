// The start window held as data: one window record, one record per control, and the event
// bindings. Both window layers build the window from these tables and nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pelorin {

using WindowNumber = std::uint32_t;
using ControlNumber = std::uint32_t;

enum class ControlKind { EditBox, Label, Button, GroupBox, PicBox };

struct Rgb {
  std::uint8_t red, green, blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// A face name (UTF-8) with a character height in pixels and a weight; an empty face means the
// system's default GUI font.
struct FontSpec {
  std::string_view face;
  int pixelHeight = 0;
  int weight = 400;
  constexpr bool IsDefault() const { return face.empty(); }
};
inline constexpr FontSpec kDefaultFont{};
inline constexpr int kNormalWeight = 400;
inline constexpr int kBoldWeight = 700;

enum class HorizontalAlign { Left, Centre };
enum class LineMode { OneLineCentred, Wrapped };
enum class InputRule { None, ShortInteger, Integer, ReadOnly };
enum class Picture { None, Banner };

// A binding names its handler; InitializeRuntime resolves the name against the program's table.
struct BindingRecord {
  std::int32_t event;
  std::string_view handler;
};

struct ControlRecord {
  ControlKind kind;
  std::string_view name;  // UTF-8, e.g. "编辑框1"
  ControlNumber number;
  ControlNumber parent;  // 0: the window itself
  int left, top, width, height;
  bool visible = true;
  bool enabled = true;
  bool tabStop = false;
  int tabKey = 0;
  std::string_view text = {};  // UTF-8; the title of a group box or button, a label's text
  FontSpec font = {};
  Rgb textColour = kBlack;
  HorizontalAlign align = HorizontalAlign::Left;
  LineMode lines = LineMode::Wrapped;
  int maxLength = 0;  // edit boxes: 0 means no limit
  InputRule input = InputRule::None;
  Picture picture = Picture::None;
  std::span<const BindingRecord> bindings = {};
};

struct WindowRecord {
  WindowNumber number;
  std::string_view title;  // UTF-8
  int outerWidth, outerHeight;
  bool visible = true;
  bool escCloses = true;
  std::span<const BindingRecord> bindings = {};
};

struct Layout {
  WindowRecord window;
  std::span<const ControlRecord> controls;  // in stored order
};

inline constexpr WindowNumber kStartWindow = 0x52010001;

namespace control {
inline constexpr ControlNumber kGroupBox1 = 0x16010002;
inline constexpr ControlNumber kGroupBox2 = 0x16010003;
inline constexpr ControlNumber kEditBox1 = 0x16010004;
inline constexpr ControlNumber kButton1 = 0x16010005;
inline constexpr ControlNumber kLabel1 = 0x16010006;
inline constexpr ControlNumber kEditBox2 = 0x16010008;
inline constexpr ControlNumber kLabel2 = 0x16010009;
inline constexpr ControlNumber kLabel3 = 0x1601000A;
inline constexpr ControlNumber kLabel4 = 0x1601000B;
inline constexpr ControlNumber kEditBox3 = 0x1601000C;
inline constexpr ControlNumber kLabel5 = 0x1601000D;
inline constexpr ControlNumber kLabel6 = 0x1601000E;
inline constexpr ControlNumber kLabel7 = 0x1601000F;
inline constexpr ControlNumber kPicBox1 = 0x16010011;
inline constexpr ControlNumber kLabel8 = 0x16010013;
inline constexpr ControlNumber kGroupBox3 = 0x16010015;
inline constexpr ControlNumber kLabel9 = 0x16010017;
inline constexpr ControlNumber kLabel10 = 0x1601001A;
}  // namespace control

// Every layout the program has (only the start window's).
std::span<const Layout> AllLayouts();
const Layout& StartWindowLayout();

// Lookups over a layout.
const ControlRecord* FindControl(const Layout& layout, ControlNumber number);
// The control's top-left corner in the window's client area.
struct Point {
  int x, y;
  friend constexpr bool operator==(Point, Point) = default;
};
Point PositionInWindow(const Layout& layout, const ControlRecord& control);
// Tab stops ordered by tab-order key, ties by creation order (ascending control number).
std::vector<ControlNumber> TabOrder(const Layout& layout);

}  // namespace pelorin
