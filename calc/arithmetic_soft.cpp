#include "calc/arithmetic_soft.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "calc/uint128.h"
#include "calc/x87_nan.h"

namespace pelorin {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;

// A finite nonzero magnitude: significand × 2^exponent.
struct Magnitude {
  std::uint64_t significand;
  int exponent;
};

Magnitude Unpack(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & (kHiddenBit - 1);
  if (field == 0) return {fraction, -1074};
  return {fraction | kHiddenBit, field - 1075};
}

// As Unpack, with the significand shifted up to 53 bits (subnormals included).
Magnitude UnpackNormalized(double value) {
  Magnitude m = Unpack(value);
  const int shift = std::countl_zero(m.significand) - 11;
  return {m.significand << shift, m.exponent - shift};
}

double Signed(bool negative, double magnitude) { return negative ? -magnitude : magnitude; }

// Rounds m × 2^exponent (m nonzero, at most 64 bits) to the nearest double, ties to even,
// through the subnormals to zero and up to infinity.
double RoundToDouble(bool negative, std::uint64_t m, int exponent) {
  const int shift = std::countl_zero(m);
  m <<= shift;
  exponent -= shift;
  const int top = exponent + 63;  // the value lies in [2^top, 2^(top+1))
  if (top > 1023) return Signed(negative, INFINITY);
  const int drop = top >= -1022 ? 11 : 11 + (-1022 - top);
  if (drop > 64) return Signed(negative, 0.0);
  const std::uint64_t kept = drop == 64 ? 0 : m >> drop;
  const std::uint64_t rest = drop == 64 ? m : m & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  const std::uint64_t rounded = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
  // A carry out of the significand moves into the exponent field by itself.
  std::uint64_t bits = rounded;
  if (top >= -1022) bits += static_cast<std::uint64_t>(top + 1022) << 52;
  return std::bit_cast<double>(bits | (negative ? kSignBit : 0));
}

// Rounds sig × 2^exponent (sig nonzero) first to a 64-bit significand and then to a double. When
// bits were lost before, bit 0 of sig stands for them (it is set), and sig has at least 66 bits,
// so that the lost bits lie below both rounding positions.
double RoundTwice(bool negative, UInt128 sig, int exponent) {
  const int length = BitLength(sig);
  if (length <= 64) return RoundToDouble(negative, sig.low, exponent);
  const int drop = length - 64;
  const UInt128 kept = ShiftRight(sig, drop);
  const UInt128 rest = sig - ShiftLeft(kept, drop);
  const UInt128 half = ShiftLeft(UInt128{0, 1}, drop - 1);
  std::uint64_t m = kept.low;
  exponent += drop;
  if (rest > half || (rest == half && (m & 1) != 0)) {
    if (++m == 0) {
      m = kSignBit;
      ++exponent;
    }
  }
  return RoundToDouble(negative, m, exponent);
}

// The room below the larger addend's last bit: enough for 64 bits and a rounding bit whatever the
// cancellation.
constexpr int kAddRoom = 66;

double AddFinite(double a, double b) {
  Magnitude x = Unpack(a);
  Magnitude y = Unpack(b);
  bool xNegative = std::signbit(a);
  bool yNegative = std::signbit(b);
  if (x.exponent < y.exponent) {
    std::swap(x, y);
    std::swap(xNegative, yNegative);
    std::swap(a, b);
  }
  // Farther apart, the smaller addend is below a quarter of the larger one's 64-bit unit (the
  // larger is then normal): the first rounding gives the larger back.
  const int distance = x.exponent - y.exponent;
  if (distance > kAddRoom) return a;
  const UInt128 big = ShiftLeft(UInt128{0, x.significand}, kAddRoom);
  const UInt128 small = ShiftLeft(UInt128{0, y.significand}, kAddRoom - distance);
  const int exponent = x.exponent - kAddRoom;
  if (xNegative == yNegative) return RoundTwice(xNegative, big + small, exponent);
  if (big == small) return 0.0;
  if (big > small) return RoundTwice(xNegative, big - small, exponent);
  return RoundTwice(yNegative, small - big, exponent);
}

// Quotient bits below the binary point of the significand quotient: it then has 67 or 68 bits.
constexpr int kQuotientBits = 67;

double DivideFinite(bool negative, double a, double b) {
  const Magnitude x = UnpackNormalized(a);
  const Magnitude y = UnpackNormalized(b);
  std::uint64_t remainder = x.significand;
  UInt128 quotient;
  for (int i = 0; i <= kQuotientBits; ++i) {
    if (i > 0) remainder <<= 1;
    const bool bit = remainder >= y.significand;
    if (bit) remainder -= y.significand;
    quotient = ShiftLeft(quotient, 1) | UInt128{0, bit ? 1u : 0u};
  }
  if (remainder != 0) quotient = quotient | UInt128{0, 1};
  return RoundTwice(negative, quotient, x.exponent - y.exponent - kQuotientBits);
}

}  // namespace

double SoftAdd(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return PropagateNan(a, b);
  if (std::isinf(a))
    return std::isinf(b) && std::signbit(a) != std::signbit(b) ? IndefiniteNan() : a;
  if (std::isinf(b)) return b;
  if (a == 0 && b == 0) return std::signbit(a) && std::signbit(b) ? -0.0 : 0.0;
  if (a == 0) return b;
  if (b == 0) return a;
  return AddFinite(a, b);
}

double SoftSubtract(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return PropagateNan(a, b);
  return SoftAdd(a, -b);
}

double SoftMultiply(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return PropagateNan(a, b);
  const bool negative = std::signbit(a) != std::signbit(b);
  if (std::isinf(a) || std::isinf(b)) {
    return a == 0 || b == 0 ? IndefiniteNan() : Signed(negative, INFINITY);
  }
  if (a == 0 || b == 0) return Signed(negative, 0.0);
  const Magnitude x = Unpack(a);
  const Magnitude y = Unpack(b);
  return RoundTwice(negative, MultiplyFull(x.significand, y.significand), x.exponent + y.exponent);
}

double SoftDivide(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return PropagateNan(a, b);
  const bool negative = std::signbit(a) != std::signbit(b);
  if (std::isinf(a)) return std::isinf(b) ? IndefiniteNan() : Signed(negative, INFINITY);
  if (std::isinf(b)) return Signed(negative, 0.0);
  if (b == 0) return a == 0 ? IndefiniteNan() : Signed(negative, INFINITY);
  if (a == 0) return Signed(negative, 0.0);
  return DivideFinite(negative, a, b);
}

}  // namespace pelorin
