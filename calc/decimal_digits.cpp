#include "calc/decimal_digits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "calc/decimal_text.h"

namespace pelorin {
namespace {

// The odd integer m and the exponent e with magnitude = m × 2^e.
struct OddForm {
  std::uint64_t odd;
  int exponent;
};

OddForm ToOddForm(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int field = static_cast<int>(bits >> 52);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (field != 0) {
    significand |= std::uint64_t{1} << 52;
    exponent = field - 1075;
  }
  const int zeros = std::countr_zero(significand);
  return {significand >> zeros, exponent + zeros};
}

std::uint64_t DigitsValue(const std::array<char, 17>& digits) {
  std::uint64_t value = 0;
  for (char d : digits) value = value * 10 + static_cast<std::uint64_t>(d - '0');
  return value;
}

// Whether magnitude is exactly (D + 1/2) × 10^unit, D the 17-digit integer. That is
// (2D + 1) × 5^unit × 2^(unit - 1); 2D + 1 is odd and below 2^58, so it needs unit < 0,
// magnitude = m × 2^(unit - 1) with m odd, and m × 5^-unit = 2D + 1.
bool IsHalfway(double magnitude, const std::array<char, 17>& digits, int unit) {
  if (unit >= 0) return false;
  const OddForm form = ToOddForm(magnitude);
  if (form.exponent != unit - 1) return false;
  const std::uint64_t target = 2 * DigitsValue(digits) + 1;
  std::uint64_t product = form.odd;
  for (int i = 0; i < -unit; ++i) {
    if (product > target / 5) return false;
    product *= 5;
  }
  return product == target;
}

// Adds one unit in the last place; gives true when the carry runs out of the first digit, which
// leaves all digits '0'.
template <std::size_t N>
bool Increment(std::array<char, N>& digits) {
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
    if (*d != '9') {
      ++*d;
      return false;
    }
    *d = '0';
  }
  return true;
}

// Reads "d.dddde+ddd" (or "de+ddd") as the scientific writers give it, padding the digits with
// zeros; the point may be any character.
DecimalDigits<17> ParseScientific(const char* text, const char* end) {
  DecimalDigits<17> result{};
  result.digits.fill('0');
  const char* p = text;
  std::size_t count = 0;
  for (; p != end && *p != 'e'; ++p) {
    const bool digit = *p >= '0' && *p <= '9';
    if (digit && count < result.digits.size()) result.digits[count++] = *p;
  }
  int scientific = 0;
  if (p != end) {
    ++p;
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, scientific);
  }
  result.exponent = scientific + 1;
  return result;
}

}  // namespace

DecimalDigits<17> RoundToSeventeenDigits(double magnitude) {
  // The correctly rounded 17 digits; only an exact tie may have gone the other way, and that is
  // put right here.
  char text[decimal::kTextSize];
  const char* end = decimal::WriteScientific(text, magnitude, 16);
  DecimalDigits<17> result = ParseScientific(text, end);
  if (IsHalfway(magnitude, result.digits, result.exponent - 17)) Increment(result.digits);
  return result;
}

DecimalDigits<13> RoundToThirteenDigits(const DecimalDigits<17>& digits) {
  DecimalDigits<13> result{};
  std::copy_n(digits.digits.begin(), 13, result.digits.begin());
  result.exponent = digits.exponent;
  if (digits.digits[13] >= '5' && Increment(result.digits)) {
    result.digits[0] = '1';
    ++result.exponent;
  }
  return result;
}

}  // namespace pelorin

namespace pelorin {

// For a normal double v in [10^p, 10^(p+1)), a unit u of the 17th digit is 10^(p-16) and half an
// ulp is below 2^-53 × 10^(p+1) < 11.2 u. The shortest digits S lie within half an ulp of v, and
// the 17 digits D within u/2, so S and D are less than 12 u apart. Digits 14 to 17 of S that keep
// 12 u away from 5000 put no halfway point of the second rounding between S and D, and both then
// round to the same 13 digits.
DecimalDigits<13> ThirteenDigits(double magnitude) {
  constexpr double kSmallestNormal = 0x1p-1022;
  constexpr int kMargin = 12;
  char text[decimal::kTextSize];
  const char* end = magnitude >= kSmallestNormal ? decimal::WriteShortest(text, magnitude) : nullptr;
  if (end != nullptr) {
    const DecimalDigits<17> shortest = ParseScientific(text, end);
    int tail = 0;
    for (std::size_t i = 13; i < 17; ++i) tail = tail * 10 + (shortest.digits[i] - '0');
    if (tail < 5000 - kMargin || tail > 5000 + kMargin) return RoundToThirteenDigits(shortest);
  }
  return RoundToThirteenDigits(RoundToSeventeenDigits(magnitude));
}

}  // namespace pelorin
