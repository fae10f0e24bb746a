/*
 * Integer division chained left to right, each quotient from the calculator's Divide truncated
 * toward zero: 100, 7 and then 2 gives 14 and then 7.
 */
#include <cmath>

#include "app/runtime.h"
#include "app/text.h"
#include "calc/arithmetic.h"
#include "calc/number_text.h"

namespace pelorin {
namespace {

double DivideTruncated(double dividend, double divisor) {
  if (divisor == 0 || std::isnan(divisor)) ReportFatalError(GbkFromUtf8("不能整除于零"), 0);
  const double quotient = Divide(dividend, divisor);
  // Infinities pass through unchanged, because std::trunc is applied only to finite quotients.
  return std::isfinite(quotient) ? std::trunc(quotient) : quotient;
}

}  // namespace

double IntegerDivide(double dividend, double divisor, std::initializer_list<double> more) {
  double result = DivideTruncated(dividend, divisor);
  for (double next : more) result = DivideTruncated(result, next);
  return result;
}

}  // namespace pelorin
