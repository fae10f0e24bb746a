// The conversions between texts and numbers and the integer division, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "app/platform.h"
#include "app/text.h"
#include "calc/number_text.h"
#include "test_calc_bits.h"

namespace pelorin {
namespace {

using testing::Describe;
using testing::SameBits;

// Expected rows hold this value and are compared bit for bit, so the sign of an infinite result is
// checked as well.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each row's name becomes its gtest test name, so names in a table must be unique and use only
// letters, digits or underscores.
std::string RowName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

// ---- TextToNumber ----

struct ReadCase {
  const char* name;
  // A std::string rather than a C string, so a row can carry an embedded NUL byte, as the
  // TextEndsAtNul row does with an explicit length of 3.
  std::string text;  // GBK bytes
  // Compared with SameBits, so 0.0 and -0.0 count as different results here.
  double number;
  const char* shown;  // NumberToText of the number
};

// Builds the very long inputs, such as 5299 zeros or a megabyte of digits.
std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// The written exponent is clamped, as the clamp rows show: "0." + 5299 zeros + "1" is 1e-5300, and
// with "e5300" clamped to 5201 it gives 1e-99. Likewise 1e5300 with "e-5300" clamped to -5201
// gives 1e99. In StickyDigitBeyondKept, 9007199254740993 lies halfway between 2^53 and 2^53+2. The
// final 1 after 2000 zeros puts it above halfway, so it rounds up to 2^53+2.
const ReadCase kReadCases[] = {
    {"Empty", "", 0.0, "0"},
    {"LeadingBlank", " 10", 10, "10"},
    {"DivisorText", " 720", 720, "720"},
    {"Plain", "18", 18, "18"},
    {"PlusSign", "+5", 5, "5"},
    {"MinusSign", "-3", -3, "-3"},
    {"Fraction", "1.5", 1.5, "1.5"},
    {"PointFirst", ".5", 0.5, "0.5"},
    {"MinusPointFirst", "-.5", -0.5, "-0.5"},
    {"TrailingPoint", "5.", 5, "5"},
    {"TrailingPointThenExponent", "5.e3", 5000, "5000"},
    {"LeadingZeros", "00012", 12, "12"},
    {"ExponentLowerE", "1e3", 1000, "1000"},
    {"ExponentUpperE", "1E3", 1000, "1000"},
    {"ExponentLowerD", "1d3", 1000, "1000"},
    {"ExponentUpperD", "1D3", 1000, "1000"},
    {"NegativeExponent", "1e-5", 0x1.4f8b588e368f1p-17, "1e-005"},
    {"ExponentLeadingZeros", "1e0005", 100000, "100000"},
    {"LetterWithoutDigits", "1e", 1, "1"},
    {"LetterAndSignWithoutDigits", "1e+", 1, "1"},
    {"LetterAndTwoSigns", "1e+-5", 1, "1"},
    {"Hexadecimal", "0x10", 0.0, "0"},
    {"Word", "abc", 0.0, "0"},
    {"WordInf", "inf", 0.0, "0"},
    {"WordNan", "nan", 0.0, "0"},
    {"SignAlone", "-", 0.0, "0"},
    {"PointAlone", ".", 0.0, "0"},
    {"MinusPointAlone", "-.", 0.0, "0"},
    {"TwoSigns", "+-5", 0.0, "0"},
    {"BlankAfterSign", "- 5", 0.0, "0"},
    {"MinusThenWord", "-abc", 0.0, "0"},
    {"TrailingLetters", "12abc", 12, "12"},
    {"BlankAndTab", " \t12", 12, "12"},
    {"AllBlanks", "\t\n\v\f\r 7", 7, "7"},
    {"ThousandsSeparator", "1,000", 1, "1"},
    {"PlusAfterNumber", "12+5", 12, "12"},
    {"MinusAfterNumber", "12-5", 12, "12"},
    {"InnerBlank", "1 2", 1, "1"},
    {"TwoPoints", "1.5.3", 1.5, "1.5"},
    {"MinusZero", "-0", -0.0, "0"},
    {"MinusZeroFraction", "-0.000", -0.0, "0"},
    {"MinusZeroHugeExponent", "-0e999999", -0.0, "0"},
    {"Overflow", "1e400", kInfinity, "1.#INF"},
    {"OverflowAtClamp", "1e5201", kInfinity, "1.#INF"},
    {"NegativeOverflow", "-1e400", -kInfinity, "-1.#INF"},
    {"Underflow", "1e-400", 0.0, "0"},
    {"NegativeUnderflow", "-1e-400", -0.0, "0"},
    {"SmallestSubnormal", "4.9406564584124654e-324", 0x0.0000000000001p-1022,
     "4.940656458412e-324"},
    {"BelowHalfSmallestSubnormal", "2.4e-324", 0.0, "0"},
    {"LargestDouble", "1.7976931348623157e308", 0x1.fffffffffffffp+1023, "1.797693134862e+308"},
    {"HugeExponentDigits", "1e99999999999999999999999", kInfinity, "1.#INF"},
    {"HugeNegativeExponentDigits", "1e-99999999999999999999999", 0.0, "0"},
    {"ExponentClampedUp", "0." + Repeat('0', 5299) + "1e5300", 0x1.17f7d4ed8c33ep-329, "1e-099"},
    {"ExponentClampedDown", "1" + Repeat('0', 5300) + "e-5300", 0x1.d42aea2879f2ep+328, "1e+099"},
    {"EighteenDigits", "123456789012345678", 0x1.b69b4ba630f35p+56, "1.234567890123e+017"},
    {"StickyDigitBeyondKept", "9007199254740993." + Repeat('0', 2000) + "1", 0x1.0000000000001p+53,
     "9.007199254741e+015"},
    {"MegabyteOfDigits", "1" + Repeat('0', 1 << 20), kInfinity, "1.#INF"},
    {"MegabyteOfFractionZeros", "0." + Repeat('0', 1 << 20) + "1e5201", 0.0, "0"},
    {"FullWidthDigits", "\xA3\xB1\xA3\xB2", 12, "12"},
    {"IdeographicSpaceFullWidthFraction", "\xA1\xA1\xA3\xB1\xA3\xAE\xA3\xB5", 1.5, "1.5"},
    {"FullWidthMinus", "\xA3\xAD\xA3\xB3", -3, "-3"},
    {"FullWidthExponent", "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5\xA3\xE5\xA3\xB2", 1250, "1250"},
    {"FullWidthThenAscii",
     "\xA3\xB1"
     "2",
     12, "12"},
    // The trail byte 0x32 ("2") belongs to the character 0xB0 0x32 and is not read as a digit.
    {"TrailByteInAsciiRange",
     "1\xB0"
     "2",
     1, "1"},
    {"OtherChineseCharacter",
     "\xD6\xD0"
     "5",
     0.0, "0"},
    {"LoneLeadByteAtEnd", "12\xA3", 12, "12"},
    {"TextEndsAtNul",
     std::string("1\0"
                 "2",
                 3),
     1, "1"},
    {"FullWidthTilde",
     "\xA1\xAB"
     "5",
     0.0, "0"},
    {"InfinityText", "1.#INF", 1, "1"},
    {"MinusInfinityText", "-1.#INF", -1, "-1"},
    {"ThirteenDigitText", "1.234567890123e+013", 12345678901230, "1.234567890123e+013"},
    {"DoubleRoundingShown", "897.54254519115", 0x1.c0c5721eee4bbp+9, "897.5425451912"},
};

class ReadTable : public ::testing::TestWithParam<const char*> {
 protected:
  // Linear search by name that returns the first match. An unknown name throws, and gtest reports
  // that as a failed test rather than a crash.
  static const ReadCase& Row(const char* name) {
    for (const ReadCase& row : kReadCases) {
      if (std::string_view(row.name) == name) return row;
    }
    throw std::logic_error("no such row");
  }
};

TEST_P(ReadTable, GivesTheNumberAndItsText) {
  const ReadCase& row = Row(GetParam());
  // The converted number is checked both by its bits and by how NumberToText shows it, so each row
  // also tests the round trip back to text.
  const double number = TextToNumber(row.text);
  EXPECT_TRUE(SameBits(row.number, number));
  EXPECT_EQ(NumberToText(number), row.shown);
}

// The suites are parameterized by row name only, and each test looks its row up again with Row.
// This template works for any table whose rows have a name field and keeps the table's order.
std::vector<const char*> Names(const auto& table) {
  std::vector<const char*> names;
  for (const auto& row : table) names.push_back(row.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(TextToNumber, ReadTable, ::testing::ValuesIn(Names(kReadCases)), RowName);

// ---- NumberToText ----

struct WriteCase {
  const char* name;
  double number;
  const char* text;
};

// Fixed notation keeps up to 13 significant digits and drops trailing zeros. Scientific notation
// is used from 1e13 upward and below 1e-4, with at least three exponent digits. Rounding comes
// before that choice, so 9999999999999.5 rounds to 1e13 and is written "1e+013". Every NaN sign
// and kind gets its own text.
const WriteCase kWriteCases[] = {
    {"Zero", 0.0, "0"},
    {"MinusZero", -0.0, "0"},
    {"One", 1, "1"},
    {"MinusOne", -1, "-1"},
    {"Seventeen", 17, "17"},
    {"OneHundredSeventy", 170, "170"},
    {"SevenHundredTwenty", 720, "720"},
    {"Half", 0.5, "0.5"},
    {"OneThird", 1.0 / 3, "0.3333333333333"},
    {"TwoThirds", 2.0 / 3, "0.6666666666667"},
    {"ThirtyFiveOver720", 35.0 / 720, "0.04861111111111"},
    {"TenToMinus4", 0.0001, "0.0001"},
    {"FixedSmallFraction", 0.00012345, "0.00012345"},
    {"TenToMinus5", 0.00001, "1e-005"},
    {"TenToMinus7", 0.0000001, "1e-007"},
    {"ThirteenDigits", 1234567890123, "1234567890123"},
    {"TenToThe12", 1e12, "1000000000000"},
    {"TenToThe13", 1e13, "1e+013"},
    {"CarryIntoTenToThe13", 9999999999999.5, "1e+013"},
    {"FourteenDigits", 12345678901234, "1.234567890123e+013"},
    {"FifteenDigits", 123456789012345, "1.234567890123e+014"},
    {"TenToThe15", 1e15, "1e+015"},
    {"TenToThe16", 1e16, "1e+016"},
    {"TenToThe20", 1e20, "1e+020"},
    {"MinusTenToThe20", -1e20, "-1e+020"},
    {"TwoToThe53", 9007199254740992.0, "9.007199254741e+015"},
    {"LargestDouble", 0x1.fffffffffffffp+1023, "1.797693134862e+308"},
    {"SmallestSubnormal", 0x0.0000000000001p-1022, "4.940656458412e-324"},
    {"SmallestNormal", 0x1p-1022, "2.225073858507e-308"},
    {"Infinity", kInfinity, "1.#INF"},
    {"MinusInfinity", -kInfinity, "-1.#INF"},
    {"InvalidOperationNan", std::bit_cast<double>(0xFFF8000000000000), "-1.#IND"},
    {"QuietNan", std::bit_cast<double>(0x7FF8000000000000), "1.#QNAN"},
    {"QuietNanWithPayload", std::bit_cast<double>(0x7FF8000000000001), "1.#QNAN"},
    {"NegativeQuietNanWithPayload", std::bit_cast<double>(0xFFF8000000000001), "-1.#QNAN"},
    {"SignallingNan", std::bit_cast<double>(0x7FF0000000000001), "1.#SNAN"},
    {"NegativeSignallingNan", std::bit_cast<double>(0xFFF4000000000000), "-1.#SNAN"},
    {"DoubleRounding", 0x1.c0c5721eee4bbp+9, "897.5425451912"},
    {"FixedFraction", 123.456, "123.456"},
    {"CarryIntoOne", 0.99999999999996, "1"},
    {"CarryIntoFixedTen", 9.99999999999996, "10"},
    {"NegativeFraction", -0.1, "-0.1"},
    {"LongestFixed", -0.0001234567890123, "-0.0001234567890123"},
    {"LongestScientific", -1.234567890123e-100, "-1.234567890123e-100"},
    {"ScientificDropsTrailingZeros", 1.5e-7, "1.5e-007"},
    {"WholeBelowPlainLimit", 9999999999999.0, "9999999999999"},
    {"WholeAndFraction", 1234567.25, "1234567.25"},
};

class WriteTable : public ::testing::TestWithParam<const char*> {
 protected:
  static const WriteCase& Row(const char* name) {
    for (const WriteCase& row : kWriteCases) {
      if (std::string_view(row.name) == name) return row;
    }
    throw std::logic_error("no such row");
  }
};

TEST_P(WriteTable, GivesTheText) {
  const WriteCase& row = Row(GetParam());
  // Describe puts the number into the failure message, since its text alone can hide which bits
  // failed.
  EXPECT_EQ(NumberToText(row.number), row.text) << "for " << Describe(row.number);
}

INSTANTIATE_TEST_SUITE_P(NumberToText, WriteTable, ::testing::ValuesIn(Names(kWriteCases)),
                         RowName);

// Every text is 1 to 20 bytes of printable ASCII, whatever the bits.
TEST(NumberToText, AnyBitsGiveAShortPrintableText) {
  // A fixed seed makes every run test the same 200000 values.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    // Random 64-bit patterns reach NaNs of both signs, infinities, subnormals and ordinary values
    // alike.
    const double value = std::bit_cast<double>(random());
    const GbkText text = NumberToText(value);
    ASSERT_GE(text.size(), 1u) << Describe(value);
    // The limit of 20 fits the longest form, "-1.234567890123e-100": sign, digit, point, 12
    // digits, "e", sign and 3 exponent digits.
    ASSERT_LE(text.size(), 20u) << Describe(value) << " gave " << text;
    // Only bytes from space to tilde are allowed, so no GBK lead bytes or control characters may
    // appear in the output.
    for (char c : text) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << Describe(value) << " gave " << text;
  }
}

// ---- IntegerDivide ----

struct DivideCase {
  const char* name;
  double dividend;
  double divisor;
  // Further divisors, applied after the first. For example, 1000 / 7 / 3 / 2 is 23.8…, so the
  // result is 23.
  std::initializer_list<double> more;
  double result;
  const char* shown;
};

// A NaN with a nonzero payload. NanDividend expects these exact bits back, so the payload must
// pass through unchanged.
const double kNan = std::bit_cast<double>(0x7FF8000000001234);

// Truncation is toward zero and keeps the sign, so -1 / 720 gives -0.0, which is shown as "0". A
// finite dividend over an infinite divisor gives 0, and an infinite dividend stays infinite.
const DivideCase kDivideCases[] = {
    {"LessThanOne", 35, 720, {}, 0.0, "0"},
    {"Exactly", 720, 720, {}, 1, "1"},
    {"JustBelowTwo", 1439, 720, {}, 1, "1"},
    {"Two", 1440, 720, {}, 2, "2"},
    {"NegativeTowardZero", -1, 720, {}, -0.0, "0"},
    {"NegativeWhole", -721, 720, {}, -1, "-1"},
    {"NegativeDivisor", 1440, -720, {}, -2, "-2"},
    {"MinusZeroDividend", -0.0, 720, {}, -0.0, "0"},
    {"FractionalDividend", 7.5, 2, {}, 3, "3"},
    {"HalfTowardZero", -1, 2, {}, -0.0, "0"},
    {"ThreeOperands", 100, 3, {2}, 16, "16"},
    {"FourOperands", 1000, 7, {3, 2}, 23, "23"},
    {"Infinity", kInfinity, 720, {}, kInfinity, "1.#INF"},
    {"MinusInfinity", -kInfinity, 720, {}, -kInfinity, "-1.#INF"},
    {"NanDividend", kNan, 720, {}, kNan, "1.#QNAN"},
    {"InfiniteDivisor", 5, kInfinity, {}, 0.0, "0"},
    {"OverflowingQuotient", 1e308, 1e-10, {}, kInfinity, "1.#INF"},
    // The exact quotient lies just below 3, the rounded one is 3; the truncation sees the 3.
    {"TruncatesTheRoundedQuotient", 0x1.8000000000001p+1, 0x1.0000000000001p+0, {}, 3, "3"},
};

class DivideTable : public ::testing::TestWithParam<const char*> {
 protected:
  static const DivideCase& Row(const char* name) {
    for (const DivideCase& row : kDivideCases) {
      if (std::string_view(row.name) == name) return row;
    }
    throw std::logic_error("no such row");
  }
};

TEST_P(DivideTable, GivesTheTruncatedQuotient) {
  const DivideCase& row = Row(GetParam());
  // An empty list means only the first divisor is used.
  const double result = IntegerDivide(row.dividend, row.divisor, row.more);
  // Bitwise comparison, so a -0.0 result is told apart from 0.0.
  EXPECT_TRUE(SameBits(row.result, result));
  EXPECT_EQ(NumberToText(result), row.shown);
}

INSTANTIATE_TEST_SUITE_P(IntegerDivide, DivideTable, ::testing::ValuesIn(Names(kDivideCases)),
                         RowName);

// Without a window run time the fatal report goes to standard error and the process ends with -1.
#if PELORIN_WINDOWS
constexpr int kFatalExitCode = -1;
#else
// exit(-1) reaches the parent as status 255, since only the low eight bits of the exit status are
// kept.
constexpr int kFatalExitCode = 255;
#endif

TEST(IntegerDivideDeathTest, ZeroDivisorEndsTheProgram) {
  // EXPECT_EXIT matches this as a pattern against standard error, so it must be in the same GBK
  // bytes that the program writes.
  const std::string message = GbkFromUtf8("不能整除于零");
  // Both signs of zero divisor, 0 / 0, a NaN divisor, and a zero among the later divisors each end
  // the process.
  EXPECT_EXIT(IntegerDivide(5, 0.0), ::testing::ExitedWithCode(kFatalExitCode), message);
  EXPECT_EXIT(IntegerDivide(5, -0.0), ::testing::ExitedWithCode(kFatalExitCode), message);
  EXPECT_EXIT(IntegerDivide(0.0, 0.0), ::testing::ExitedWithCode(kFatalExitCode), message);
  EXPECT_EXIT(IntegerDivide(5, kNan), ::testing::ExitedWithCode(kFatalExitCode), message);
  EXPECT_EXIT(IntegerDivide(100, 3, {0.0}), ::testing::ExitedWithCode(kFatalExitCode), message);
}

}  // namespace
}  // namespace pelorin
