/*
 * Builds the x87 NaN results bit by bit. IndefiniteNan assembles the default NaN from masks.
 * PropagateNan sets each operand's quiet bit, then picks one by comparing fraction bits first and
 * sign second.
 */
#include "calc/x87_nan.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace pelorin {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;

std::uint64_t Quiet(double nan) { return std::bit_cast<std::uint64_t>(nan) | kQuietBit; }

}  // namespace

double IndefiniteNan() {
  return std::bit_cast<double>(kSignBit | (std::uint64_t{0x7FF} << 52) | kQuietBit);
}

double PropagateNan(double a, double b) {
  if (!std::isnan(b)) return std::bit_cast<double>(Quiet(a));
  if (!std::isnan(a)) return std::bit_cast<double>(Quiet(b));
  const std::uint64_t x = Quiet(a);
  const std::uint64_t y = Quiet(b);
  if ((x & kFractionMask) != (y & kFractionMask)) {
    return std::bit_cast<double>((x & kFractionMask) > (y & kFractionMask) ? x : y);
  }
  // With equal fractions the NaN whose sign bit is clear wins; if both signs are set, x and y hold
  // the same bits anyway.
  return std::bit_cast<double>((x & kSignBit) == 0 ? x : y);
}

}  // namespace pelorin
