#include <gtest/gtest.h>

#include "app/text.h"

namespace pelorin {
namespace {

TEST(GbkBoundary, ConvertsChineseBothWays) {
  const std::string gbk = "\xBC\xC6 \xCB\xE3";  // "计 算"
  EXPECT_EQ(GbkFromUtf8("计 算"), gbk);
  EXPECT_EQ(GbkToUtf16(gbk), u"计 算");
  EXPECT_EQ(Utf16ToGbk(u"计 算"), gbk);
  EXPECT_EQ(GbkFromUtf8("“１．５”："), "\xA1\xB0\xA3\xB1\xA3\xAE\xA3\xB5\xA1\xB1\xA3\xBA");
}

TEST(GbkBoundary, CharactersGbkCannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToGbk(u"1\U0001F600"
                       u"2"),
            "1?2");  // an emoji is one character
  EXPECT_EQ(Utf16ToGbk(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
  EXPECT_EQ(GbkFromUtf8("x\xF0\x9F\x98\x80y"), "x?y");
  // Invisible language-tag characters are characters too: they are not dropped.
  EXPECT_EQ(Utf16ToGbk(u"A\U000E0042"
                       u"B"),
            "A?B");
  EXPECT_EQ(Utf16ToGbk(std::u16string(u"a") + char16_t(0xDB40) + u"b" + char16_t(0xDC42)),
            "a?b?");  // lone halves, each its own character
}

TEST(GbkBoundary, InvalidGbkBytesDoNotLoseTheRest) {
  std::u16string text = GbkToUtf16(
      "1\xFF"
      "2\x81");
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.front(), u'1');
  EXPECT_NE(text.find(u'2'), std::u16string::npos);
  EXPECT_EQ(GbkToUtf16(""), u"");
}

}  // namespace
}  // namespace pelorin
