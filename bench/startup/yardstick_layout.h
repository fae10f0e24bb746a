// What the start-up yardsticks show: the calculator's 18 controls with their texts, fonts and
// places, written out plainly, so that the yardstick windows draw what the program's start window
// draws without the program's run time or rules. Positions are in the window's client area (the
// group boxes' offsets added in), so every control can be a direct child of the window. The
// group boxes come first: the Qt yardstick creates in this order (later widgets lie on top),
// the Win32 one in the reverse order (earlier windows lie on top).
// tests/test_yardstick_layout.cpp checks this table against the program's layout.
#pragma once

#include <array>
#include <string>

#include "maker_identity.h"

namespace pelorin::yardstick {

enum class Kind { GroupBox, EditBox, Button, Label, Picture };
enum class Font { DefaultGui, SongTi12, SongTi12Bold, KaiTi29Bold };

struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;  // UTF-8; nullptr for the maker's credit (MakerCredit below)
  Font font = Font::DefaultGui;
  bool red = false;
  bool oneLine = false;  // one line, centred vertically; otherwise wrapped from the top
  bool centred = false;
  int maxLength = 0;  // edit boxes: 0 means no limit
  bool readOnly = false;
};

inline constexpr int kOuterWidth = 451;
inline constexpr int kOuterHeight = 410;
inline constexpr int kClientWidth = 445;
inline constexpr int kClientHeight = 385;

inline constexpr std::array<Control, 18> kControls{{
    {Kind::GroupBox, 15, 16, 416, 208, "计算区"},
    {Kind::GroupBox, 15, 232, 416, 128, "使用说明"},
    {Kind::EditBox, 80, 48, 29, 24, "", Font::DefaultGui, false, true, true, 2},
    {Kind::Button, 98, 146, 240, 48, "计 算", Font::KaiTi29Bold, false, true, true},
    {Kind::Label, 32, 96, 95, 48, "输入客户端内mon后的数字如 “mon1.wzl” 请输入 “1”", Font::SongTi12,
     true},
    {Kind::EditBox, 207, 52, 56, 24, "", Font::DefaultGui, false, true, true, 4},
    {Kind::Label, 168, 48, 36, 32, "图片号", Font::DefaultGui, false, true},
    {Kind::Label, 25, 49, 53, 24, "文件名MON.", Font::DefaultGui, false, true},
    {Kind::Label, 116, 48, 32, 32, "wzl wil"},
    {Kind::EditBox, 352, 52, 48, 24, "", Font::DefaultGui, false, true, true, 0, true},
    {Kind::Label, 322, 54, 24, 24, "结果", Font::DefaultGui, false, true},
    {Kind::Label, 179, 102, 88, 42, "请输入MON里 你需要计算的图片编号", Font::DefaultGui, true},
    {Kind::Label, 320, 100, 88, 40, "请将计算后的结果写入怪物DB-“APPR”段", Font::DefaultGui, true},
    {Kind::Picture, 261, 254, 160, 56, ""},
    {Kind::Label, 270, 323, 144, 24, nullptr, Font::SongTi12Bold, false, false, true},
    {Kind::GroupBox, 16, 248, 240, 112, ""},
    {Kind::Label, 24, 256, 224, 98,
     "   请使用“Wil编辑器”打开客户端内“Data”MON段填写说明：文件内字段为Mon.wzl或者Mon.wil "
     "请将Mon后面的数值填写在第一个编辑框内，如Mon18.wzl请将\"18\" "
     "图片号：打开WZL文件后选择你要计算的图片代码.任意一张填写在图片号框内\r\n"
     "结果：请将计算出来的结果写如“怪物DB数据库-APPR”即可！",
     Font::DefaultGui, true},
    {Kind::Label, 24, 200, 392, 16, "注意：盛大新客户端后面更新的补丁--部分引擎只支持第一个怪物...",
     Font::DefaultGui, false, true},
}};

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The maker's credit as the start window shows it: the domain's top-level part in lower case.
inline std::string MakerCredit() {
  std::string domain = maker::kDomain;
  const std::size_t dot = domain.rfind('.');
  for (std::size_t i = dot == std::string::npos ? 0 : dot + 1; i < domain.size(); ++i) {
    domain[i] = AsciiLower(domain[i]);
  }
  return std::string(maker::kName) + "： " + domain + "\r\n作 者 QQ：" + maker::kQq;
}

inline std::string TextOf(const Control& control) {
  return control.text != nullptr ? std::string(control.text) : MakerCredit();
}

// The address the window's creation opens, in lower case.
inline std::string WebsiteAddress() {
  std::string address = "http://";
  for (const char* c = maker::kDomain; *c != '\0'; ++c) address += AsciiLower(*c);
  return address + "/";
}

}  // namespace pelorin::yardstick
