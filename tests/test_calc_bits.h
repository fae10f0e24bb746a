// Comparing doubles bit for bit in the calculator's tests, with the bits in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pelorin::testing {

inline std::uint64_t BitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// "0x3ff8000000000000 (0x1.8p+0)"
inline std::string Describe(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%016llx (%a)", static_cast<unsigned long long>(BitsOf(value)),
                value);
  return text;
}

inline ::testing::AssertionResult SameBits(double expected, double actual) {
  if (BitsOf(expected) == BitsOf(actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << Describe(expected) << "\n  actual   " << Describe(actual);
}

}  // namespace pelorin::testing
