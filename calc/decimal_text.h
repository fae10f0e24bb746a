// Correctly rounded conversions between a double and decimal text: the ground that TextToNumber
// and NumberToText build their own rules on. Linux takes them from the C++ library's <charconv>,
// which is quick; Windows from the C run time's (MinGW-w64's, which pelorin.exe links for printf
// anyway), because the floating-point half of <charconv> would bring some 200 KB of tables into
// pelorin.exe.
#pragma once

#include <optional>

namespace pelorin::decimal {

// Room for any text that the writers below produce.
inline constexpr int kTextSize = 32;

// Writes a positive finite double in scientific form, "d.ddde+x", with `precision` digits after
// the point: its exact value rounded to the nearest such text (an exact tie may go either way).
// Returns the end of the text.
char* WriteScientific(char* text, double magnitude, int precision);

// Writes the shortest text in scientific form that reads back as `magnitude`, and returns its
// end; returns none where this build has no quick way to find it.
char* WriteShortest(char* text, double magnitude);

// The double nearest to a NUL-terminated text of ASCII digits followed by "e" and a signed
// exponent. None when the value lies beyond the range of doubles and this build cannot tell on
// which side; the caller knows.
std::optional<double> ReadScientific(const char* text);

}  // namespace pelorin::decimal
