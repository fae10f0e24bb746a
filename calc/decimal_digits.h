// The two decimal roundings that NumberToText applies before it writes a number.
#pragma once

#include <array>

namespace pelorin {

// A positive number as 0.D1D2...Dn × 10^exponent, D1 not zero.
template <int N>
struct DecimalDigits {
  std::array<char, N> digits;  // '0' to '9'
  int exponent;
  friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// The exact decimal value of a positive finite double rounded to 17 significant digits, halves
// away from zero.
DecimalDigits<17> RoundToSeventeenDigits(double magnitude);

// Those 17 digits rounded again to 13, halves away from zero.
DecimalDigits<13> RoundToThirteenDigits(const DecimalDigits<17>& digits);

// The same as RoundToThirteenDigits(RoundToSeventeenDigits(magnitude)), found faster from the
// shortest digits that read back as the number whenever the build has a quick way to find them
// and they lie clear of a halfway point at the 14th digit.
DecimalDigits<13> ThirteenDigits(double magnitude);

}  // namespace pelorin
