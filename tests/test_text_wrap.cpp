/*
 * Checks that WrapText splits UTF-16 text into lines no wider than a pixel width, measured with a
 * width function the caller passes in. FixedWidths gives every code unit a known width, so each
 * expected line can be worked out by hand. The table test compares exact lines for blanks, Chinese
 * characters, words and punctuation. The label test wraps the program's own texts and checks only
 * that no line ends with an opening mark or starts with closing punctuation.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/text_wrap.h"

namespace pelorin {
namespace {

// A face like the layout's bitmap faces at 12 pixels: Latin 6 pixels wide, Chinese 12.
int FixedWidths(std::u16string_view text) {
  // Counts each UTF-16 code unit on its own, so a surrogate pair counts as 24; for example "wzl
  // wil" is 7 × 6 = 42 pixels.
  int width = 0;
  for (char16_t c : text) width += c < 0x80 ? 6 : 12;
  return width;
}

// One table row: name labels a failure, width is the line width in pixels, and lines are the
// expected lines in order.
struct WrapCase {
  const char* name;
  std::u16string text;
  int width;
  std::vector<std::u16string> lines;
};

TEST(WrapText, BreaksAtBlanksAndBetweenChineseCharacters) {
  // Worked case: 请输入 is 36 wide and 请输入MON is 54, over 48, so the break falls before the word MON,
  // and MON里 is 30. A word wider than the width (abcdefghij, 60 against 30) is kept whole, and
  // empty text gives one empty line rather than none.
  const WrapCase cases[] = {
      {"fits on one line", u"结果", 24, {u"结果"}},
      {"two words in two lines", u"wzl wil", 32, {u"wzl", u"wil"}},
      {"between Chinese characters", u"请输入MON里", 48, {u"请输入", u"MON里"}},
      {"a word is not split", u"请将Mon18.wzl请将", 60, {u"请将", u"Mon18.wzl", u"请将"}},
      {"quoted word stays whole", u"内“Data”段", 48, {u"内", u"“Data”", u"段"}},
      {"no line ends with an opening mark", u"如 “mon1.wzl” 请", 72, {u"如", u"“mon1.wzl”", u"请"}},
      {"opening bracket goes down with its word", u"计算（APPR）", 36, {u"计算", u"（APPR）"}},
      {"closing punctuation stays with its line", u"数值，如", 36, {u"数值，", u"如"}},
      {"full-width colon is not a line start", u"作者QQ：123", 36, {u"作者", u"QQ：", u"123"}},
      {"a full stop between Chinese characters", u"代码.任意", 30, {u"代码.", u"任意"}},
      {"line break", u"作者\r\nQQ：1", 144, {u"作者", u"QQ：1"}},
      {"paragraph blanks stay, wrap blanks go", u"   请使用 abc", 66, {u"   请使用", u"abc"}},
      {"a word wider than the label", u"abcdefghij", 30, {u"abcdefghij"}},
      {"empty", u"", 30, {u""}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width, FixedWidths), c.lines) << c.name;
  }
}

// The program's own wrapped texts, at their labels' widths: no line ends with an opening mark or
// starts with closing punctuation.
TEST(WrapText, NoLineOfTheLabelsEndsOpenOrStartsClosed) {
  const std::pair<std::u16string, int> labels[] = {
      {u"输入客户端内mon后的数字如 “mon1.wzl” 请输入 “1”", 95},
      {u"请将计算后的结果写入怪物DB-“APPR”段", 88},
      {u"   请使用“Wil编辑器”打开客户端内“Data”MON段填写说明：文件内字段为Mon.wzl或者Mon.wil "
       u"请将Mon后面的数值填写在第一个编辑框内，如Mon18.wzl请将\"18\" 图片号：打开WZL文件后选择你要"
       u"计算的图片代码.任意一张填写在图片号框内\r\n结果：请将计算出来的结果写如“怪物DB数据库-APPR”即可！",
       224},
  };
  for (const auto& [text, width] : labels) {
    std::vector<std::u16string> lines = WrapText(text, width, FixedWidths);
    // More than one line ensures the text was really wrapped, so the punctuation checks below test
    // actual breaks.
    ASSERT_GT(lines.size(), 1u);
    for (const std::u16string& line : lines) {
      // Asserted first because back() and front() on an empty string are undefined.
      ASSERT_FALSE(line.empty());
      EXPECT_FALSE(OpensPunctuation(line.back())) << "width " << width;
      EXPECT_FALSE(ClosesPunctuation(line.front())) << "width " << width;
    }
  }
  // Some line of 标签1 holds the whole quoted file name.
  std::vector<std::u16string> label1 = WrapText(labels[0].first, 95, FixedWidths);
  // At width 95 the quoted name, 12 + 48 + 12 = 72 pixels, must land whole on one line.
  EXPECT_TRUE(std::any_of(label1.begin(), label1.end(), [](const std::u16string& line) {
    return line.find(u"“mon1.wzl”") != std::u16string::npos;
  }));
}

}  // namespace
}  // namespace pelorin
