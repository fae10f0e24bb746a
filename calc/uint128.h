// A 128-bit unsigned integer with only the operations that exact rounding needs, written out so
// that it builds on every compiler (no __int128).
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace pelorin {

struct UInt128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(UInt128, UInt128) = default;
  friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b) {
    if (auto order = a.high <=> b.high; order != 0) return order;
    return a.low <=> b.low;
  }
};

constexpr bool IsZero(UInt128 x) { return (x.high | x.low) == 0; }

// The number of bits up to and including the highest set bit; 0 for zero.
constexpr int BitLength(UInt128 x) {
  return x.high != 0 ? 128 - std::countl_zero(x.high) : 64 - std::countl_zero(x.low);
}

// Shifts by 0 to 127 bits.
constexpr UInt128 ShiftLeft(UInt128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return {x.low << (n - 64), 0};
  return {(x.high << n) | (x.low >> (64 - n)), x.low << n};
}

constexpr UInt128 ShiftRight(UInt128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return {0, x.high >> (n - 64)};
  return {x.high >> n, (x.low >> n) | (x.high << (64 - n))};
}

constexpr UInt128 operator+(UInt128 a, UInt128 b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr UInt128 operator-(UInt128 a, UInt128 b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

constexpr UInt128 operator|(UInt128 a, UInt128 b) { return {a.high | b.high, a.low | b.low}; }

// The exact product of two 64-bit numbers.
constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

}  // namespace pelorin
