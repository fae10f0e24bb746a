// On x86 the x87 unit forms the two roundings itself: the operands are widened to the 80-bit type,
// the operation rounds to 64 bits (the precision that start-up sets) and the store rounds to a
// double. Elsewhere the integer emulation gives the same bits.
#include "calc/arithmetic.h"

#include "app/platform.h"

#if PELORIN_X87

#include <cmath>
#include <limits>

#include "calc/x87_nan.h"

namespace pelorin {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 path needs long double to be the 80-bit extended type");

// Which NaN operand the unit passes on depends on how the compiler loads the operands, so NaN
// operands follow the written rule instead.
bool EitherNan(double a, double b) { return std::isnan(a) || std::isnan(b); }

double Extended(long double value) { return static_cast<double>(value); }

}  // namespace

double Subtract(double a, double b) {
  if (EitherNan(a, b)) return PropagateNan(a, b);
  return Extended(static_cast<long double>(a) - static_cast<long double>(b));
}

double Multiply(double a, double b) {
  if (EitherNan(a, b)) return PropagateNan(a, b);
  return Extended(static_cast<long double>(a) * static_cast<long double>(b));
}

double Add(double a, double b) {
  if (EitherNan(a, b)) return PropagateNan(a, b);
  return Extended(static_cast<long double>(a) + static_cast<long double>(b));
}

double Divide(double a, double b) {
  if (EitherNan(a, b)) return PropagateNan(a, b);
  return Extended(static_cast<long double>(a) / static_cast<long double>(b));
}

}  // namespace pelorin

#else

#include "calc/arithmetic_soft.h"

namespace pelorin {

double Subtract(double a, double b) { return SoftSubtract(a, b); }
double Multiply(double a, double b) { return SoftMultiply(a, b); }
double Add(double a, double b) { return SoftAdd(a, b); }
double Divide(double a, double b) { return SoftDivide(a, b); }

}  // namespace pelorin

#endif
