// The integer emulation of the arithmetic against the x87 unit itself, over a million operand
// pairs per operation: random bits, close exponents (cancellation, sticky bits), results that lie
// exactly halfway between two doubles after the first rounding, subnormal and overflowing results,
// and the special values. The platform's own path (Subtract and the others) is checked alongside.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/platform.h"
#include "calc/arithmetic.h"
#include "calc/arithmetic_soft.h"
#include "test_calc_bits.h"

namespace pelorin {
namespace {

#if PELORIN_X87

using testing::Describe;

enum class Operation { Subtract, Multiply, Add, Divide };
constexpr const char* kOperationNames[] = {"-", "*", "+", "/"};

constexpr std::uint64_t kSeed = 0x5045'4C4F'5249'4E01;
constexpr int kPairsPerOperation = 1'000'000;

// The unit's result with both operands loaded into its registers first, as the program's
// start-up mode computes it; volatile keeps the compiler from forming it any other way.
long double X87Intermediate(Operation operation, double a, double b) {
  volatile long double x = a;
  volatile long double y = b;
  volatile long double result = 0;
  switch (operation) {
    case Operation::Subtract:
      result = x - y;
      break;
    case Operation::Multiply:
      result = x * y;
      break;
    case Operation::Add:
      result = x + y;
      break;
    case Operation::Divide:
      result = x / y;
      break;
  }
  return result;
}

double Platform(Operation operation, double a, double b) {
  switch (operation) {
    case Operation::Subtract:
      return Subtract(a, b);
    case Operation::Multiply:
      return Multiply(a, b);
    case Operation::Add:
      return Add(a, b);
    case Operation::Divide:
      return Divide(a, b);
  }
  return 0;
}

double Soft(Operation operation, double a, double b) {
  switch (operation) {
    case Operation::Subtract:
      return SoftSubtract(a, b);
    case Operation::Multiply:
      return SoftMultiply(a, b);
    case Operation::Add:
      return SoftAdd(a, b);
    case Operation::Divide:
      return SoftDivide(a, b);
  }
  return 0;
}

// Whether a 64-bit-significand value lies exactly halfway between two adjacent doubles
// (subnormals included).
bool IsHalfwayBetweenDoubles(long double value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand;
  std::memcpy(&significand, bytes, 8);
  const int field = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  if (field == 0 || field == 0x7FFF || significand == 0) return false;
  const int top = field - 16383;
  if (top > 1023) return false;
  const int drop = top >= -1022 ? 11 : 11 + (-1022 - top);
  if (drop > 64) return false;
  if (drop == 64) return significand == std::uint64_t{1} << 63;
  return (significand & ((std::uint64_t{1} << drop) - 1)) == std::uint64_t{1} << (drop - 1);
}

class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }
  bool Coin() { return (random_() & 1) != 0; }
  double Sign(double magnitude) { return Coin() ? -magnitude : magnitude; }

  // A significand of exactly `bits` bits (top bit set).
  std::uint64_t Significand(int bits) {
    const std::uint64_t top = std::uint64_t{1} << (bits - 1);
    return top | (Bits() & (top - 1));
  }
  // significand × 2^exponent with a random sign; the exponent lands the value anywhere from the
  // subnormals to the overflow.
  double Number(std::uint64_t significand, int exponent) {
    return Sign(std::ldexp(static_cast<double>(significand), exponent));
  }
  double AnyFinite() { return Number(Significand(53), Between(-1130, 970)); }

  double Special() {
    static const double kSpecials[] = {0.0,
                                       -0.0,
                                       INFINITY,
                                       -INFINITY,
                                       1.0,
                                       -1.0,
                                       720,
                                       10,
                                       0x0.0000000000001p-1022,
                                       0x0.fffffffffffffp-1022,
                                       0x1p-1022,
                                       0x1.fffffffffffffp+1023,
                                       std::bit_cast<double>(std::uint64_t{0x7FF8000000000000}),
                                       std::bit_cast<double>(std::uint64_t{0xFFF8000000000000}),
                                       std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}),
                                       std::bit_cast<double>(std::uint64_t{0xFFF4000000000123}),
                                       std::bit_cast<double>(std::uint64_t{0x7FFC000000000123}),
                                       std::bit_cast<double>(std::uint64_t{0xFFF0000000000123})};
    if (Below(4) == 0) return AnyFinite();
    return kSpecials[Below(std::size(kSpecials))];
  }

 private:
  std::mt19937_64 random_;
};

using Pair = std::pair<double, double>;
using Generator = std::function<Pair(OperandSource&)>;

Pair RandomBits(OperandSource& s) {
  return {std::bit_cast<double>(s.Bits()), std::bit_cast<double>(s.Bits())};
}

// Exponents within 70 of each other: long carries, cancellation, bits lost below the room.
Pair CloseExponents(OperandSource& s) {
  const int exponent = s.Between(-1120, 960);
  return {s.Number(s.Significand(s.Between(1, 53)), exponent),
          s.Number(s.Significand(s.Between(1, 53)), exponent + s.Between(-70, 70))};
}

Pair Specials(OperandSource& s) { return {s.Special(), s.Special()}; }

// b is half an ulp of a, exactly or nudged by 2^-j of itself: above j = 11 the nudge falls below
// the 64-bit rounding and the first rounding leaves a tie for the second.
Pair HalfUlpAddend(OperandSource& s) {
  const double a = s.Number(s.Significand(53), s.Between(-1126, 970));
  int exponent = 0;
  std::frexp(a, &exponent);
  const int j = s.Between(1, 53);
  const double nudge = j == 53 ? 0 : std::ldexp(s.Coin() ? 1.0 : -1.0, -j);
  double b = std::ldexp(1.0 + nudge, exponent - 54 - s.Between(0, 1) * s.Between(0, 12));
  if (s.Coin()) b = -b;
  return s.Coin() ? Pair{a, b} : Pair{b, a};
}

// Significands whose product has chosen low bits around the positions of both roundings.
Pair PatternedProduct(OperandSource& s) {
  const int length = s.Between(60, 80);  // bits of the product
  const int bitsA = s.Between(length - 53, 53);
  const int bitsB = length - bitsA;
  const int low = std::min(length - 53, bitsB - 1);  // the bits of the product we set
  const std::uint64_t half = std::uint64_t{1} << (low - 1);
  const std::uint64_t patterns[] = {half, half - 1, half + 1, s.Bits()};
  const std::uint64_t mask = (std::uint64_t{1} << low) - 1;
  const std::uint64_t target = patterns[s.Below(4)] & mask;
  const std::uint64_t a = s.Significand(bitsA) | 1;
  std::uint64_t inverse = a;  // a × inverse = 1 modulo 2^64, by Newton's iteration
  for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
  const std::uint64_t b = (s.Significand(bitsB) & ~mask) | ((target * inverse) & mask);
  const int exponent = s.Between(-1150, 1050) - length;
  const int exponentA = s.Between(-1074, 971);
  return {s.Number(a, exponentA - bitsA + 1), s.Number(b, exponent - exponentA + bitsA)};
}

// Results at the edges of the double range: subnormal or overflowing.
Pair EdgeResults(Operation operation, OperandSource& s) {
  const bool tiny = s.Coin();
  if (operation == Operation::Add || operation == Operation::Subtract) {
    const int exponent = tiny ? s.Between(-1074, -1020) : 1023;
    const int distance = s.Coin() ? s.Between(0, 2) : s.Between(0, 60);
    const int bits = s.Between(1, 53);
    return {s.Number(s.Significand(53), exponent - 52),
            s.Number(s.Significand(bits), exponent - (bits - 1) - distance)};
  }
  const int target = tiny ? s.Between(-1140, -1015) : s.Between(1010, 1030);
  const int exponentA = std::clamp(target / 2 + s.Between(-60, 60), -1074, 971);
  const int exponentB = std::clamp(
      operation == Operation::Multiply ? target - exponentA : exponentA - target, -1074, 971);
  return {s.Number(s.Significand(53), exponentA - 52),
          s.Number(s.Significand(s.Between(1, 53)), exponentB)};
}

// A dividend N × (2^p − 1) + r over 2^p − 1: the quotient's fraction is the p-bit block r
// repeated, and N's length puts the end of the double at a block boundary. With p = 12, r = 0x7FF
// makes the first rounding carry into a tie and r = 0x800 leaves a tie after it; with p = 24,
// r = 0x801001 puts a half at the first rounding that only the remainder shows to be more.
Pair RepeatingQuotient(OperandSource& s) {
  const bool wide = s.Coin();
  const int period = wide ? 24 : 12;
  const std::uint64_t divisor = (std::uint64_t{1} << period) - 1;
  const std::uint64_t narrowBlocks[] = {0x7FF, 0x800, 0x7FE, 0x801, s.Below(divisor)};
  const std::uint64_t wideBlocks[] = {0x801001, 0x801000, 0x800FFF, 0x7FF800, s.Below(divisor)};
  const std::uint64_t block = wide ? wideBlocks[s.Below(5)] : narrowBlocks[s.Below(5)];
  const int nBits = wide ? 5 + 24 * s.Between(0, 1) : 17 + 12 * s.Between(0, 2);
  const std::uint64_t dividend = s.Significand(nBits) * divisor + block;
  const int exponentB = s.Between(-1000, 1000);
  const int quotientExponent = s.Between(-1130, 1030);
  return {s.Number(dividend, quotientExponent + exponentB), s.Number(divisor, exponentB)};
}

// Pairs whose 64-bit result is exactly halfway between two doubles, drawn from `from` until one
// is found.
Pair HalfwayOnly(Operation operation, OperandSource& s, const Generator& from) {
  for (;;) {
    const Pair p = from(s);
    if (IsHalfwayBetweenDoubles(X87Intermediate(operation, p.first, p.second))) return p;
  }
}

struct Mix {
  const char* name;
  int share;  // in thousandths
  Generator generate;
};

std::vector<Mix> MixFor(Operation operation) {
  Generator halfway = operation == Operation::Multiply ? Generator(PatternedProduct)
                      : operation == Operation::Divide ? Generator(RepeatingQuotient)
                                                       : Generator(HalfUlpAddend);
  return {
      {"random bits", 200, RandomBits},
      {"close exponents", 250, CloseExponents},
      {"specials", 50, Specials},
      {"near halfway", 250, halfway},
      {"edge of range", 200, [operation](OperandSource& s) { return EdgeResults(operation, s); }},
      {"exactly halfway", 50,
       [operation, halfway](OperandSource& s) { return HalfwayOnly(operation, s, halfway); }},
  };
}

std::string OperationName(const ::testing::TestParamInfo<Operation>& info) {
  constexpr const char* kNames[] = {"Subtract", "Multiply", "Add", "Divide"};
  return kNames[static_cast<int>(info.param)];
}

class ArithmeticDifferential : public ::testing::TestWithParam<Operation> {
 protected:
  void SetUp() override { ResetFloatingPointUnit(); }
};

TEST_P(ArithmeticDifferential, EmulationMatchesTheX87Unit) {
  const Operation operation = GetParam();
  OperandSource source(kSeed + static_cast<std::uint64_t>(operation));
  int failures = 0;
  int halfway = 0;
  int subnormal = 0;
  int infinite = 0;
  for (const Mix& mix : MixFor(operation)) {
    const int count = kPairsPerOperation / 1000 * mix.share;
    for (int i = 0; i < count; ++i) {
      const auto [a, b] = mix.generate(source);
      const long double intermediate = X87Intermediate(operation, a, b);
      const double expected = static_cast<double>(intermediate);
      const double platform = Platform(operation, a, b);
      const double soft = Soft(operation, a, b);
      halfway += IsHalfwayBetweenDoubles(intermediate) ? 1 : 0;
      subnormal += std::fpclassify(expected) == FP_SUBNORMAL ? 1 : 0;
      infinite += std::isinf(expected) && std::isfinite(a) && std::isfinite(b) ? 1 : 0;
      const bool same = testing::BitsOf(expected) == testing::BitsOf(soft) &&
                        testing::BitsOf(expected) == testing::BitsOf(platform);
      if (!same && ++failures <= 10) {
        ADD_FAILURE() << mix.name << " (seed " << kSeed << "): " << Describe(a) << " "
                      << kOperationNames[static_cast<int>(operation)] << " " << Describe(b)
                      << "\n  x87       " << Describe(expected) << "\n  platform  "
                      << Describe(platform) << "\n  emulation " << Describe(soft);
      }
    }
  }
  EXPECT_EQ(failures, 0);
  // The adversarial parts reached what they aim at.
  EXPECT_GE(halfway, kPairsPerOperation / 20);
  EXPECT_GE(subnormal, kPairsPerOperation / 100);
  EXPECT_GE(infinite, kPairsPerOperation / 100);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, ArithmeticDifferential,
                         ::testing::Values(Operation::Subtract, Operation::Multiply, Operation::Add,
                                           Operation::Divide),
                         OperationName);

#else

TEST(ArithmeticDifferential, NeedsAnX87Unit) { GTEST_SKIP() << "no x87 unit to compare with"; }

#endif

}  // namespace
}  // namespace pelorin
