// The arithmetic on numbers: a table of cases where the two roundings, the signed zeros, the
// infinities and the NaNs show, checked on the platform's path and on the integer emulation.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>

#include "calc/arithmetic.h"
#include "calc/arithmetic_soft.h"
#include "test_calc_bits.h"

namespace pelorin {
namespace {

using testing::SameBits;

// Used both for overflowed results and for division by zero; its sign follows the case, as in
// NegativeProductOverflows and DivisionByMinusZero.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The single result that every invalid-operation row expects: infinity minus infinity, infinity
// plus minus infinity, zero times infinity, zero over zero and infinity over infinity.
const double kIndefinite = std::bit_cast<double>(0xFFF8000000000000);

// Selects the pair of functions Apply calls; each enumerator maps to one platform function and one
// Soft emulation.
enum class Operation { Subtract, Multiply, Add, Divide };

// One row: a combined with b by operation must give result on both paths. name becomes the test's
// suffix and its printed form.
struct ArithmeticCase {
  const char* name;
  Operation operation;
  double a;
  double b;
  double result;
};

// Each row runs twice, once per TEST_P below, so every expected result must come out the same from
// the platform and from the integer emulation.
const ArithmeticCase kCases[] = {
    {"ProductOverflows", Operation::Multiply, 1e308, 10, kInfinity},
    {"NegativeProductOverflows", Operation::Multiply, -1e308, 10, -kInfinity},
    {"SumOverflows", Operation::Add, 0x1.fffffffffffffp+1023, 0x1p+970, kInfinity},
    // Just below half an ulp of the largest double; the first rounding makes it a tie, and the tie
    // goes up to infinity.
    {"SumRoundedTwiceOverflows", Operation::Add, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+969,
     kInfinity},
    {"SumStaysBelowOverflow", Operation::Add, 0x1.fffffffffffffp+1023, 0x1.ffp+968,
     0x1.fffffffffffffp+1023},
    {"ProductByTen", Operation::Multiply, 17, 10, 170},
    {"WholeDifference", Operation::Subtract, 18, 1, 17},
    // Each of these differs in the last bit from a single rounding to double.
    {"SumRoundedTwice", Operation::Add, 1, 0x1.001p-53, 1},
    {"DifferenceRoundedTwice", Operation::Subtract, 0x1.6e66cp+19, 0x1.aca800a2a79b3p-21,
     0x1.6e66bffffe536p+19},
    {"ProductRoundedTwice", Operation::Multiply, 0x1.4578p+9, 0x1.48d76aa324c9ep-1,
     0x1.a2139f5b1a2d8p+8},
    {"QuotientRoundedTwice", Operation::Divide, 0x1.2ca14p+17, 0x1.454412b65edf6p+0,
     0x1.d93873548122p+16},
    {"ZeroMinusZero", Operation::Subtract, 0.0, 0.0, 0.0},
    {"MinusZeroMinusZero", Operation::Subtract, -0.0, 0.0, -0.0},
    {"MinusZeroPlusZero", Operation::Add, -0.0, 0.0, 0.0},
    {"MinusZeroPlusMinusZero", Operation::Add, -0.0, -0.0, -0.0},
    {"EqualNumbersCancel", Operation::Subtract, 720, 720, 0.0},
    {"MinusZeroTimesPositive", Operation::Multiply, -0.0, 5, -0.0},
    {"ZeroOverNegative", Operation::Divide, 0.0, -3, -0.0},
    {"DivisionByZero", Operation::Divide, 1, 0.0, kInfinity},
    {"DivisionByMinusZero", Operation::Divide, 1, -0.0, -kInfinity},
    {"InfinityMinusInfinity", Operation::Subtract, kInfinity, kInfinity, kIndefinite},
    {"InfinityPlusMinusInfinity", Operation::Add, kInfinity, -kInfinity, kIndefinite},
    {"ZeroTimesInfinity", Operation::Multiply, 0.0, -kInfinity, kIndefinite},
    {"ZeroOverZero", Operation::Divide, 0.0, 0.0, kIndefinite},
    {"InfinityOverInfinity", Operation::Divide, -kInfinity, kInfinity, kIndefinite},
    {"SubnormalProduct", Operation::Multiply, 0x1p-1000, 0x1.8p-70, 0x1.8p-1070},
    {"HalfTheSmallestSubnormalTiesToZero", Operation::Multiply, 0x0.0000000000001p-1022, 0.5, 0.0},
    {"AboveHalfTheSmallestSubnormal", Operation::Multiply, 0x0.0000000000001p-1022, 0.75,
     0x0.0000000000001p-1022},
    {"SubnormalSum", Operation::Add, 0x0.0000000000003p-1022, 0x0.0000000000001p-1022,
     0x0.0000000000004p-1022},
    {"SubnormalsToNormal", Operation::Add, 0x0.8p-1022, 0x0.8p-1022, 0x1p-1022},
    {"QuotientUnderflows", Operation::Divide, 0x1p-1000, 0x1p+100, 0.0},
    {"QuietNanPassesThrough", Operation::Add, std::bit_cast<double>(0x7FF8000000000123), 1,
     std::bit_cast<double>(0x7FF8000000000123)},
    {"SignallingNanIsMadeQuiet", Operation::Multiply, 2, std::bit_cast<double>(0xFFF0000000000123),
     std::bit_cast<double>(0xFFF8000000000123)},
    {"LargerNanSignificandWins", Operation::Subtract, std::bit_cast<double>(0x7FF8000000000001),
     std::bit_cast<double>(0xFFF8000000000002), std::bit_cast<double>(0xFFF8000000000002)},
    {"EqualNanSignificandsGiveThePositive", Operation::Divide,
     std::bit_cast<double>(0xFFF8000000000005), std::bit_cast<double>(0x7FF0000000000005),
     std::bit_cast<double>(0x7FF8000000000005)},
};

// Makes gtest print a row by its name instead of dumping the bytes of the struct.
void PrintTo(const ArithmeticCase& row, std::ostream* out) { *out << row.name; }

// Lets both tests share one table: soft false calls the platform's functions, and true calls the
// integer emulation with the same operands.
double Apply(Operation operation, double a, double b, bool soft) {
  switch (operation) {
    case Operation::Subtract:
      return soft ? SoftSubtract(a, b) : Subtract(a, b);
    case Operation::Multiply:
      return soft ? SoftMultiply(a, b) : Multiply(a, b);
    case Operation::Add:
      return soft ? SoftAdd(a, b) : Add(a, b);
    case Operation::Divide:
      return soft ? SoftDivide(a, b) : Divide(a, b);
  }
  // Reached only if operation holds a value outside the four enumerators; every listed case
  // returns before it.
  return 0;
}

class ArithmeticTable : public ::testing::TestWithParam<ArithmeticCase> {
 protected:
  // Runs before each row, so no floating-point unit state left by an earlier row can change this
  // row's result.
  void SetUp() override { ResetFloatingPointUnit(); }
};

TEST_P(ArithmeticTable, PlatformPath) {
  const ArithmeticCase& row = GetParam();
  // SameBits is used rather than ==, because == cannot tell -0.0 from 0.0 and never holds for a
  // NaN, and the table depends on both.
  EXPECT_TRUE(SameBits(row.result, Apply(row.operation, row.a, row.b, false)));
}

TEST_P(ArithmeticTable, IntegerEmulation) {
  const ArithmeticCase& row = GetParam();
  EXPECT_TRUE(SameBits(row.result, Apply(row.operation, row.a, row.b, true)));
}

// The generator turns each row's name into the test name's suffix, e.g.
// Arithmetic/ArithmeticTable.PlatformPath/ProductByTen. gtest wants such names unique and made
// only of letters, digits and underscores, so every new row's name must follow that rule.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ArithmeticTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelorin
