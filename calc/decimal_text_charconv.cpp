// The conversions from the C++ library's <charconv>.
#include <charconv>
#include <cstring>

#include "calc/decimal_text.h"

namespace pelorin::decimal {

char* WriteScientific(char* text, double magnitude, int precision) {
  // precision counts the digits after the point. On overflow, to_chars returns the buffer's end.
  return std::to_chars(text, text + kTextSize, magnitude, std::chars_format::scientific, precision)
      .ptr;
}

char* WriteShortest(char* text, double magnitude) {
  // Without a precision, the scientific format gives the shortest digits that read back as the
  // same double.
  return std::to_chars(text, text + kTextSize, magnitude, std::chars_format::scientific).ptr;
}

std::optional<double> ReadScientific(const char* text) {
  double value = 0;
  const std::errc error = std::from_chars(text, text + std::strlen(text), value).ec;
  // The error does not say which side of the range the value lies on, so the caller decides from
  // the digits.
  if (error == std::errc::result_out_of_range) return std::nullopt;
  return value;
}

}  // namespace pelorin::decimal
