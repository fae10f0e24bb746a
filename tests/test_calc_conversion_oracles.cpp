// The conversions against independent oracles: TextToNumber against the C library's strtod (glibc
// rounds correctly) on the plain ASCII form of the same number, and the first decimal rounding of
// NumberToText against the exact decimal expansion of the double. Seeded, with the bits of any
// failing case in the message.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/decimal_digits.h"
#include "calc/number_text.h"
#include "test_calc_bits.h"

namespace pelorin {
namespace {

using testing::Describe;
using testing::SameBits;

constexpr std::uint64_t kSeed = 0x5045'4C4F'5249'4E02;

// ---- TextToNumber against strtod ----

// One number written twice: as a text for TextToNumber, with blanks, full-width forms, any
// exponent letter and trailing noise, and in the plain ASCII form that strtod reads.
struct TwoForms {
  std::string text;
  std::string plain;
};

class NumberWriter {
 public:
  explicit NumberWriter(std::uint64_t seed) : random_(seed) {}

  TwoForms Next() {
    TwoForms forms;
    const int blanks = static_cast<int>(Below(3));
    for (int i = 0; i < blanks; ++i) Put(forms, Pick(" \t\n"), "");
    if (Below(3) == 0) Put(forms, Below(2) == 0 ? '-' : '+');

    const std::size_t length = Below(8) == 0 ? 1 + Below(1200) : 1 + Below(25);
    const std::size_t point = Below(3) == 0 ? length : Below(length + 1);
    bool digitBeforePoint = false;
    for (std::size_t i = 0; i < length; ++i) {
      if (i == point) {
        if (!digitBeforePoint) Put(forms, '0');  // strtod and the scan both need a digit here
        Put(forms, '.');
      }
      Put(forms, Digit(i));
      digitBeforePoint = digitBeforePoint || i < point;
    }

    if (Below(2) == 0) {
      const char letter = Pick("EeDd");
      PutText(forms.text, letter);
      forms.plain += 'e';
      const bool negative = Below(2) == 0;
      if (negative || Below(2) == 0) Put(forms, negative ? '-' : '+');
      const int zeros = static_cast<int>(Below(3));
      for (int i = 0; i < zeros; ++i) PutText(forms.text, '0');
      const long exponent =
          Below(10) == 0 ? static_cast<long>(Below(100000)) : static_cast<long>(Below(400));
      for (char c : std::to_string(exponent)) PutText(forms.text, c);
      forms.plain += std::to_string(std::min(exponent, 5201L));
    }
    if (Below(2) == 0) forms.text += std::string(1, Pick("x,+-. e#\xA3\xD6"));
    return forms;
  }

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  char Pick(const char* set) { return set[Below(std::char_traits<char>::length(set))]; }
  // Mostly random digits, with runs of zeros and nines where rounding is touchy.
  char Digit(std::size_t index) {
    if (index > 0 && Below(4) == 0) return Below(2) == 0 ? '0' : '9';
    return static_cast<char>('0' + Below(10));
  }
  // The text gets the full-width form of an ASCII character now and then.
  void PutText(std::string& text, char c) {
    if (Below(5) == 0) {
      text += '\xA3';
      text += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
    } else {
      text += c;
    }
  }
  void Put(TwoForms& forms, char c) {
    PutText(forms.text, c);
    forms.plain += c;
  }
  void Put(TwoForms& forms, char textOnly, const char*) {
    if (textOnly == ' ' && Below(3) == 0)
      forms.text += "\xA1\xA1";  // the ideographic space
    else
      forms.text += textOnly;
  }

  std::mt19937_64 random_;
};

#if defined(__GLIBC__)

TEST(TextToNumberOracle, MatchesStrtodOnThePlainForm) {
  NumberWriter writer(kSeed);
  int failures = 0;
  for (int i = 0; i < 100000; ++i) {
    const TwoForms forms = writer.Next();
    const double expected = std::strtod(forms.plain.c_str(), nullptr);
    const double actual = TextToNumber(forms.text);
    if (testing::BitsOf(expected) != testing::BitsOf(actual) && ++failures <= 10) {
      ADD_FAILURE() << "seed " << kSeed << ", case " << i << ": \"" << forms.plain.substr(0, 200)
                    << "\"\n"
                    << SameBits(expected, actual).message();
    }
  }
  EXPECT_EQ(failures, 0);
}

#else

TEST(TextToNumberOracle, MatchesStrtodOnThePlainForm) {
  GTEST_SKIP() << "strtod here is not known to round correctly";
}

#endif

// ---- The first decimal rounding against the exact expansion ----

// A nonnegative integer in base 10^9, least significant limb first.
class Decimal {
 public:
  explicit Decimal(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    }
  }
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  // base^count, in steps as large as a 32-bit factor allows (base is 2 or 5).
  void MultiplyByPower(std::uint32_t base, int count) {
    const int step = base == 2 ? 31 : 13;
    std::uint32_t power = 1;
    for (int i = 0; i < step; ++i) power *= base;
    for (; count >= step; count -= step) MultiplyBy(power);
    for (; count > 0; --count) MultiplyBy(base);
  }
  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

 private:
  static constexpr std::uint64_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// The exact decimal value of a positive finite double, rounded to 17 digits with halves up, by
// plain long multiplication.
DecimalDigits<17> ExactSeventeenDigits(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int field = static_cast<int>(bits >> 52);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (field != 0) {
    significand |= std::uint64_t{1} << 52;
    exponent = field - 1075;
  }
  Decimal value(significand);
  int decimalShift = 0;  // magnitude = value × 10^decimalShift
  if (exponent >= 0) {
    value.MultiplyByPower(2, exponent);
  } else {
    value.MultiplyByPower(5, -exponent);  // m × 2^-k = m × 5^k × 10^-k
    decimalShift = exponent;
  }
  std::string digits = value.Digits();
  DecimalDigits<17> result{};
  result.exponent = static_cast<int>(digits.size()) + decimalShift;
  const bool up = digits.size() > 17 && digits[17] >= '5';
  digits.resize(17, '0');
  if (up) {
    int i = 16;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits[0] = '1';
      ++result.exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  std::copy(digits.begin(), digits.end(), result.digits.begin());
  return result;
}

std::string Show(const DecimalDigits<17>& d) {
  return "0." + std::string(d.digits.begin(), d.digits.end()) + "e" + std::to_string(d.exponent);
}

void ExpectExact(double magnitude) {
  const DecimalDigits<17> expected = ExactSeventeenDigits(magnitude);
  const DecimalDigits<17> actual = RoundToSeventeenDigits(magnitude);
  EXPECT_EQ(expected, actual) << Describe(magnitude) << "\n  exact    " << Show(expected)
                              << "\n  computed " << Show(actual);
}

TEST(FirstRoundingOracle, MatchesTheExactExpansionOfRandomDoubles) {
  std::mt19937_64 random(kSeed);
  for (int i = 0; i < 30000; ++i) {
    // Half over every exponent, half where the calculator's numbers live.
    double value = std::bit_cast<double>(random() >> 1);
    if (i % 2 == 0)
      value =
          std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 160) - 120);
    if (!std::isfinite(value) || value == 0) continue;
    ExpectExact(value);
  }
}

// Reading, on every platform (the strtod oracle above needs glibc): the exact expansion of a double
// rounded to 17 digits names that double alone, so it must read back to it.
TEST(TextToNumberOracle, ReadsTheSeventeenExactDigitsOfRandomDoublesBack) {
  std::mt19937_64 random(kSeed + 6);
  for (int i = 0; i < 30000; ++i) {
    const double value = std::bit_cast<double>(random() >> 1);
    if (!std::isfinite(value) || value == 0) continue;
    const DecimalDigits<17> digits = ExactSeventeenDigits(value);
    const std::string text = std::string(digits.digits.begin(), digits.digits.end()) + "e" +
                             std::to_string(digits.exponent - 17);
    ASSERT_TRUE(SameBits(value, TextToNumber(text))) << text;
  }
}

// Doubles whose exact value ends in a 5 just after the 17th digit: m × 2^-(k+1) with m odd and
// m × 5^k = 2D + 1 for a 17-digit D. The halves go up.
TEST(FirstRoundingOracle, ExactHalvesRoundUp) {
  std::mt19937_64 random(kSeed + 1);
  int ties = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t m = (random() >> (11 + random() % 30)) | 1;
    std::uint64_t scaled = m;
    int k = 0;
    while (scaled < 20'000'000'000'000'000) {
      scaled *= 5;
      ++k;
    }
    if (k == 0 || scaled >= 200'000'000'000'000'000) continue;
    ExpectExact(std::ldexp(static_cast<double>(m), -k - 1));
    ++ties;
  }
  EXPECT_GT(ties, 1000);
  // 2^50 + 0.25 = 1125899906842624.25: the 17 digits end in 2|5 and become ...243.
  const DecimalDigits<17> quarter = RoundToSeventeenDigits(0x1.0000000000001p+50);
  EXPECT_EQ(std::string(quarter.digits.begin(), quarter.digits.end()), "11258999068426243");
  EXPECT_EQ(quarter.exponent, 16);
}

// The quick path from the shortest digits against the two roundings done in full: random doubles,
// and runs of neighbouring doubles around halfway points of the second rounding.
TEST(ThirteenDigits, MatchesBothRoundingsInFull) {
  std::mt19937_64 random(kSeed + 5);
  const auto expectSame = [](double magnitude) {
    const DecimalDigits<13> full = RoundToThirteenDigits(RoundToSeventeenDigits(magnitude));
    const DecimalDigits<13> quick = ThirteenDigits(magnitude);
    EXPECT_EQ(full, quick) << Describe(magnitude) << ": full "
                           << std::string(full.digits.begin(), full.digits.end()) << "e"
                           << full.exponent << ", quick "
                           << std::string(quick.digits.begin(), quick.digits.end()) << "e"
                           << quick.exponent;
  };
  for (int i = 0; i < 100000; ++i) {
    const double value = std::bit_cast<double>(random() >> 1);
    if (std::isfinite(value) && value != 0) expectSame(value);
  }
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t thirteen = 1'000'000'000'000 + random() % 9'000'000'000'000;
    const int power = static_cast<int>(random() % 600) - 300;
    const std::string halfway = std::to_string(thirteen) + "5e" + std::to_string(power);
    double value = std::strtod(halfway.c_str(), nullptr);
    for (int step = 0; step < 30; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 60; ++step, value = std::nextafter(value, INFINITY))
      expectSame(value);
  }
}

TEST(SecondRounding, HalvesGoUpAndCarry) {
  const auto make = [](const char* digits, int exponent) {
    DecimalDigits<17> d{};
    std::copy_n(digits, 17, d.digits.begin());
    d.exponent = exponent;
    return d;
  };
  const DecimalDigits<13> half = RoundToThirteenDigits(make("12345678901235000", 3));
  EXPECT_EQ(std::string(half.digits.begin(), half.digits.end()), "1234567890124");
  const DecimalDigits<13> below = RoundToThirteenDigits(make("12345678901234999", 3));
  EXPECT_EQ(std::string(below.digits.begin(), below.digits.end()), "1234567890123");
  const DecimalDigits<13> carry = RoundToThirteenDigits(make("99999999999995000", 3));
  EXPECT_EQ(std::string(carry.digits.begin(), carry.digits.end()), "1000000000000");
  EXPECT_EQ(carry.exponent, 4);
}

// ---- TextToNumber next to the midpoints between doubles ----

// The exact decimal digits of (2m + 1) × 2^(e − 1), the midpoint above m × 2^e, and the power of
// ten of their last digit.
std::pair<std::string, int> MidpointDigits(std::uint64_t m, int e) {
  Decimal value(2 * m + 1);
  if (e - 1 >= 0) {
    value.MultiplyByPower(2, e - 1);
    return {value.Digits(), 0};
  }
  value.MultiplyByPower(5, 1 - e);
  return {value.Digits(), e - 1};
}

// A midpoint's expansion runs to 767 digits for the smallest doubles; a text a hair above or
// below it, written out to hundreds of digits more, must round up or down, also when its deciding
// digit lies past the digits that the conversion keeps.
TEST(TextToNumberNearMidpoints, RoundsToTheSideOfTheText) {
  std::mt19937_64 random(kSeed + 4);
  for (int i = 0; i < 600; ++i) {
    const int e = i % 3 == 0   ? -1074 + static_cast<int>(random() % 60)
                  : i % 3 == 1 ? static_cast<int>(random() % 200) - 100
                               : 900 + static_cast<int>(random() % 71);
    const std::uint64_t m = (std::uint64_t{1} << 52) | (random() >> 12);
    const double below = std::ldexp(static_cast<double>(m), e);
    const double above = std::nextafter(below, INFINITY);
    const auto [digits, power] = MidpointDigits(m, e);
    const std::size_t padding = 1 + random() % 400;

    std::string up = digits + std::string(padding - 1, '0') + "1e" +
                     std::to_string(power - static_cast<int>(padding));
    std::string down = digits;
    std::size_t last = down.size() - 1;
    while (down[last] == '0') down[last--] = '9';  // borrow through trailing zeros
    --down[last];
    down += std::string(padding, '9') + "e" + std::to_string(power - static_cast<int>(padding));

    EXPECT_TRUE(SameBits(above, TextToNumber(up))) << "digits " << up.size() << ", e " << e;
    EXPECT_TRUE(SameBits(below, TextToNumber(down))) << "digits " << down.size() << ", e " << e;
  }
}

// ---- Any bytes ----

// Whatever the bytes, the number is defined (never a NaN), its text is short and printable, and a
// finite number's text reads back to a number with the same text.
TEST(ConversionsOnAnyBytes, GiveADefinedNumberAndAStableText) {
  std::mt19937_64 random(kSeed + 2);
  const std::string alphabet = "0123456789+-.eEdD \t\xA3\xA1\xB1\xAE\xAD\xE5";
  for (int i = 0; i < 100000; ++i) {
    std::string bytes(random() % 40, '\0');
    for (char& c : bytes) {
      c = random() % 2 == 0 ? alphabet[random() % alphabet.size()]
                            : static_cast<char>(1 + random() % 255);
    }
    const double number = TextToNumber(bytes);
    ASSERT_FALSE(std::isnan(number)) << i;
    const GbkText text = NumberToText(number);
    ASSERT_TRUE(!text.empty() && text.size() <= 20) << i;
    if (std::isfinite(number)) {
      ASSERT_EQ(NumberToText(TextToNumber(text)), text) << Describe(number);
    }
  }
}

TEST(ConversionsOnAnyBytes, TextsOfRandomDoublesReadBackToTheSameText) {
  std::mt19937_64 random(kSeed + 3);
  for (int i = 0; i < 200000; ++i) {
    const double number = std::bit_cast<double>(random());
    if (!std::isfinite(number)) continue;
    const GbkText text = NumberToText(number);
    ASSERT_EQ(NumberToText(TextToNumber(text)), text) << Describe(number);
  }
}

}  // namespace
}  // namespace pelorin
