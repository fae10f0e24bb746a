// The calculator's arithmetic done with integers alone: the exact result is rounded to a 64-bit
// significand (ties to even, exponent unbounded) and then to a double (ties to even, subnormals
// included). Gives the same bits as the x87 unit; used where there is none.
#pragma once

namespace pelorin {

double SoftSubtract(double a, double b);
double SoftMultiply(double a, double b);
double SoftAdd(double a, double b);
double SoftDivide(double a, double b);

}  // namespace pelorin
