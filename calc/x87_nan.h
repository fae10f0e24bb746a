// What the x87 unit gives for NaNs, kept as plain rules so that every platform gives the same bits.
#pragma once

namespace pelorin {

// The NaN that an invalid operation (infinity minus infinity, zero times infinity, zero divided by
// zero, infinity divided by infinity) produces: sign set, quiet bit alone.
double IndefiniteNan();

// The result of an operation of which at least one operand is a NaN: each NaN is made quiet, and
// of two NaNs the one with the larger significand wins; with equal significands the positive one.
double PropagateNan(double a, double b);

}  // namespace pelorin
