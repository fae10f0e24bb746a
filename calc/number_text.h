// The calculator's conversions between texts and numbers, and its integer division.
#pragma once

#include <initializer_list>
#include <string_view>

#include "app/text.h"

namespace pelorin {

// Reads the longest number at the start of a GBK text (full-width forms folded first); +0 when
// the text does not begin with a number. Never fails.
double TextToNumber(std::string_view gbk);

// Writes a number with 13 significant digits ("17", "0.5", "1e-005", "1.#INF"). Never empty.
GbkText NumberToText(double value);

// Divides left to right, truncating each quotient toward zero. A zero or NaN divisor ends the
// program through ReportFatalError ("不能整除于零", code 0).
double IntegerDivide(double dividend, double divisor, std::initializer_list<double> more = {});

}  // namespace pelorin
