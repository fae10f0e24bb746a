// The conversions from MinGW-w64's C run time: its own printf and strtod, which round correctly
// where the Microsoft run time beneath need not. The texts read hold no decimal point, and the
// point written may be the locale's.
#include <stdio.h>
#include <stdlib.h>

#include "calc/decimal_text.h"

namespace pelorin::decimal {

char* WriteScientific(char* text, double magnitude, int precision) {
  const int length = __mingw_snprintf(text, kTextSize, "%.*e", precision, magnitude);
  return text + (length < 0 ? 0 : length < kTextSize ? length : kTextSize - 1);
}

char* WriteShortest(char* /*text*/, double /*magnitude*/) { return nullptr; }

std::optional<double> ReadScientific(const char* text) {
  // Beyond the range of doubles strtod gives an infinity or zero itself.
  return __mingw_strtod(text, nullptr);
}

}  // namespace pelorin::decimal
