/*
 * Checks the rules behind the number boxes: which typed characters a box lets through, how a paste
 * is cut to its first line, and how leaving a box tidies its text. Tidying reads a leading integer
 * and clamps it to 16 bits for ShortInteger or 32 bits for Integer. For ShortInteger, zero is
 * shown as an empty box. ReadOnly and None keep their text as it is.
 */
#include <gtest/gtest.h>

#include "app/input_rules.h"

namespace pelorin {
namespace {

// Besides ASCII digits and minus, the control codes that pass are backspace and the Ctrl+C,
// Ctrl+V, Ctrl+X and Ctrl+Z codes; DEL, a full-width digit, a full-width minus and a CJK letter
// are refused.
TEST(TypedCharacters, OnlyControlCharactersDigitsAndMinusPass) {
  for (char32_t c : {U'\b', U'\x03', U'\x16', U'\x18', U'\x1A', U'0', U'5', U'9', U'-'}) {
    EXPECT_TRUE(AcceptsTypedCharacter(c)) << static_cast<int>(c);
  }
  for (char32_t c : {U' ', U'a', U'Z', U'.', U'+', U'/', U':', U'\x7F', U'１', U'中', U'－'}) {
    EXPECT_FALSE(AcceptsTypedCharacter(c)) << static_cast<int>(c);
  }
}

// A lone carriage return ends the line just as a line feed does, and a break at the very start
// leaves nothing; tabs and spaces inside the line stay.
TEST(PastedLine, APasteStopsAtItsFirstLineBreak) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"1\n234", u"1"},    {u"12\r\n34", u"12"}, {u"7\r8", u"7"},  {u"\n99", u""},
      {u"4320", u"4320"}, {u"", u""},            {u"a b\tc", u"a b\tc"}, {u"中\n文", u"中"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(PastedLine(cases[i].first), cases[i].second) << "case " << i;
  }
}

struct NormaliseCase {
  InputRule rule;
  const char* before;
  const char* after;
};

class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, LeavingTheBoxTidiesItsText) {
  const NormaliseCase& c = GetParam();
  EXPECT_EQ(NormalisedText(c.rule, c.before), c.after)
      << "rule " << static_cast<int>(c.rule) << " text \"" << c.before << "\"";
}

constexpr auto kShort = InputRule::ShortInteger;
constexpr auto kInt = InputRule::Integer;

// Reading skips leading whitespace and an optional sign, then stops at the first non-digit, so
// "5-" gives 5, "1.5" gives 1 and "12-3" gives 12; a value out of range clamps, e.g. "40000" to
// 32767 for a short box.
INSTANTIATE_TEST_SUITE_P(
    BothBoxes, NormaliseTest,
    ::testing::Values(
        NormaliseCase{kShort, "-", ""}, NormaliseCase{kShort, "0", ""},
        NormaliseCase{kShort, "-0", ""}, NormaliseCase{kShort, "00", ""},
        NormaliseCase{kShort, "--", ""}, NormaliseCase{kShort, "07", "7"},
        NormaliseCase{kShort, "5-", "5"}, NormaliseCase{kShort, "-5", "-5"},
        NormaliseCase{kShort, "99", "99"}, NormaliseCase{kShort, "", ""},
        NormaliseCase{kShort, "170", "170"}, NormaliseCase{kShort, "40000", "32767"},
        NormaliseCase{kShort, "-40000", "-32768"}, NormaliseCase{kShort, " \t12x", "12"},
        NormaliseCase{kShort, "+8", "8"}, NormaliseCase{kShort, "abc", ""},
        NormaliseCase{kShort, "1.5", "1"}, NormaliseCase{kInt, "0720", "720"},
        NormaliseCase{kInt, "12-3", "12"}, NormaliseCase{kInt, "9999", "9999"},
        NormaliseCase{kInt, "-999", "-999"}, NormaliseCase{kInt, "abc", ""},
        NormaliseCase{kInt, "3000000000", "2147483647"},
        NormaliseCase{kInt, "-3000000000", "-2147483648"},
        NormaliseCase{kInt, "99999999999999999999999", "2147483647"},
        NormaliseCase{kInt, "-99999999999999999999999", "-2147483648"},
        NormaliseCase{kInt, "\xA3\xB1", ""},  // a full-width digit is not a digit here
        NormaliseCase{InputRule::ReadOnly, "0", "0"}, NormaliseCase{InputRule::None, " 7", " 7"}));

// Past the 64-bit limits the value sticks at them instead of wrapping, and every ASCII whitespace
// character before the digits is skipped.
TEST(LeadingInteger, SaturatesAtSixtyFourBits) {
  EXPECT_EQ(ReadLeadingInteger("9223372036854775807"), 9223372036854775807LL);
  EXPECT_EQ(ReadLeadingInteger("9223372036854775808"), 9223372036854775807LL);
  EXPECT_EQ(ReadLeadingInteger("-9223372036854775808"), -9223372036854775807LL - 1);
  EXPECT_EQ(ReadLeadingInteger("-9223372036854775809"), -9223372036854775807LL - 1);
  EXPECT_EQ(ReadLeadingInteger("\v\f\r\n 42"), 42);
}

// The caret is the selection start capped at the new text's length: "0720" with a start of 4
// becomes "720", so the caret lands at 3.
TEST(FocusLoss, ChangesOnlyWhenTheTextDiffersAndPutsTheCaretAtTheSelectionStart) {
  FocusLossEdit same = NormaliseOnFocusLoss(InputRule::Integer, "720", 1);
  EXPECT_FALSE(same.changed);

  FocusLossEdit shorter = NormaliseOnFocusLoss(InputRule::Integer, "0720", 4);
  EXPECT_TRUE(shorter.changed);
  EXPECT_EQ(shorter.text, "720");
  EXPECT_EQ(shorter.caret, 3) << "at most at the end of the new text";

  FocusLossEdit kept = NormaliseOnFocusLoss(InputRule::ShortInteger, "5-", 1);
  EXPECT_EQ(kept.text, "5");
  EXPECT_EQ(kept.caret, 1);

  FocusLossEdit emptied = NormaliseOnFocusLoss(InputRule::ShortInteger, "0", 1);
  EXPECT_TRUE(emptied.changed);
  EXPECT_EQ(emptied.text, "");
  EXPECT_EQ(emptied.caret, 0);
}

}  // namespace
}  // namespace pelorin
