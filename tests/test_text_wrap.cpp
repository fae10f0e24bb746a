#include <gtest/gtest.h>

#include "app/text_wrap.h"

namespace pelorin {
namespace {

// A face like the layout's bitmap faces at 12 pixels: Latin 6 pixels wide, Chinese 12.
int FixedWidths(std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += c < 0x80 ? 6 : 12;
  return width;
}

struct WrapCase {
  const char* name;
  std::u16string text;
  int width;
  std::vector<std::u16string> lines;
};

TEST(WrapText, BreaksAtBlanksAndBetweenChineseCharacters) {
  const WrapCase cases[] = {
      {"fits on one line", u"结果", 24, {u"结果"}},
      {"two words in two lines", u"wzl wil", 32, {u"wzl", u"wil"}},
      {"between Chinese characters", u"请输入MON里", 48, {u"请输入", u"MON里"}},
      {"a word is not split", u"请将Mon18.wzl请将", 60, {u"请将", u"Mon18.wzl", u"请将"}},
      {"next to a quotation mark", u"内“Data”段", 48, {u"内“Data", u"”段"}},
      {"line break", u"作者\r\nQQ：1", 144, {u"作者", u"QQ：1"}},
      {"paragraph blanks stay, wrap blanks go", u"   请使用 abc", 66, {u"   请使用", u"abc"}},
      {"a word wider than the label", u"abcdefghij", 30, {u"abcdefghij"}},
      {"empty", u"", 30, {u""}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width, FixedWidths), c.lines) << c.name;
  }
}

}  // namespace
}  // namespace pelorin
