// The start-up yardsticks write the start window's controls out plainly; they are only fair while
// they show what the program's window shows, so their table is checked against the layout.
#include <gtest/gtest.h>

#include "app/geometry.h"
#include "app/layout.h"
#include "app/maker_texts.h"
#include "bench/startup/yardstick_layout.h"

namespace pelorin {
namespace {

// Maps the window's control kind to the yardstick's kind. PicBox leaves the switch, so it, and any
// kind the switch does not list, falls through to Picture.
yardstick::Kind YardstickKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::EditBox:
      return yardstick::Kind::EditBox;
    case ControlKind::Label:
      return yardstick::Kind::Label;
    case ControlKind::Button:
      return yardstick::Kind::Button;
    case ControlKind::GroupBox:
      return yardstick::Kind::GroupBox;
    case ControlKind::PicBox:
      break;
  }
  return yardstick::Kind::Picture;
}

// A default font maps to DefaultGui, and the bold 29-pixel face to KaiTi29Bold. Any other font
// must be the 12-pixel face checked below, with its weight choosing the bold or the plain variant.
yardstick::Font YardstickFont(const FontSpec& font) {
  if (font.IsDefault()) return yardstick::Font::DefaultGui;
  if (font.face == "楷体_GB2312" && font.pixelHeight == 29 && font.weight == kBoldWeight) {
    return yardstick::Font::KaiTi29Bold;
  }
  EXPECT_EQ(font.face, "宋体");
  EXPECT_EQ(font.pixelHeight, 12);
  return font.weight == kBoldWeight ? yardstick::Font::SongTi12Bold : yardstick::Font::SongTi12;
}

TEST(YardstickLayout, ShowsEveryControlOfTheStartWindowInCreationOrder) {
  const Layout& layout = StartWindowLayout();
  // ASSERT ends the test on a size mismatch, so the loop below never indexes past the end of
  // either table.
  ASSERT_EQ(layout.controls.size(), yardstick::kControls.size());
  // The layout is stored from the last created control to the first.
  for (std::size_t i = 0; i < yardstick::kControls.size(); ++i) {
    // Reversed index: with 5 controls, yardstick entry 0 pairs with record 4 and entry 1 with
    // record 3.
    const ControlRecord& record = layout.controls[layout.controls.size() - 1 - i];
    const yardstick::Control& shown = yardstick::kControls[i];
    // Names the control in every failure from this iteration.
    SCOPED_TRACE(record.name);
    EXPECT_EQ(shown.kind, YardstickKind(record.kind));
    EXPECT_EQ(Point(shown.left, shown.top), PositionInWindow(layout, record));
    EXPECT_EQ(shown.width, record.width);
    EXPECT_EQ(shown.height, record.height);
    EXPECT_EQ(yardstick::TextOf(shown), record.text);
    EXPECT_EQ(shown.font, YardstickFont(record.font));
    EXPECT_EQ(shown.red, record.textColour == kRed);
    EXPECT_EQ(shown.centred, record.align == HorizontalAlign::Centre);
    EXPECT_EQ(shown.maxLength, record.maxLength);
    EXPECT_EQ(shown.readOnly, record.input == InputRule::ReadOnly);
    // The one-line flag is only compared for labels; for other kinds it is left unchecked.
    if (record.kind == ControlKind::Label) {
      EXPECT_EQ(shown.oneLine, record.lines == LineMode::OneLineCentred);
    }
  }
}

TEST(YardstickLayout, HasTheWindowSizeAndTheWebsiteAddressOfTheProgram) {
  const WindowRecord& window = StartWindowLayout().window;
  EXPECT_EQ(yardstick::kOuterWidth, window.outerWidth);
  EXPECT_EQ(yardstick::kOuterHeight, window.outerHeight);
  // The yardstick's client size must equal the outer size less the classic dialog frame, as
  // computed here.
  const Size client = ClientSize({window.outerWidth, window.outerHeight}, kClassicDialogFrame);
  EXPECT_EQ(yardstick::kClientWidth, client.width);
  EXPECT_EQ(yardstick::kClientHeight, client.height);
  EXPECT_EQ(yardstick::WebsiteAddress(), WebsiteAddress());
}

}  // namespace
}  // namespace pelorin
