// Arithmetic on the calculator's numbers: every result is rounded first to a 64-bit significand
// and then to a double, as the x87 unit does in the mode that start-up sets.
#pragma once

namespace pelorin {

double Subtract(double a, double b);
double Multiply(double a, double b);
double Add(double a, double b);
double Divide(double a, double b);

// Puts the x87 unit into its power-on state: round to nearest, every exception masked, 64-bit
// significands. Does nothing on processors without it.
void ResetFloatingPointUnit();

}  // namespace pelorin
