// Writing a number: the texts of infinities and NaNs, "0" for both zeros, plain digits for whole
// numbers below 10^13, and otherwise the two decimal roundings and the %g-like layout with a
// three-digit exponent.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/decimal_digits.h"
#include "calc/number_text.h"

namespace pelorin {
namespace {

// The longest text is 20 bytes: "-0.0000" and 13 digits, or "-d.dddddddddddde+ddd".
class TextBuffer {
 public:
  void Put(char c) { bytes_[size_++] = c; }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  void PutRepeated(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  char* Cursor() { return bytes_ + size_; }
  char* Limit() { return bytes_ + sizeof bytes_; }
  void MoveTo(char* cursor) { size_ = static_cast<int>(cursor - bytes_); }
  GbkText Text() const { return GbkText(bytes_, static_cast<std::size_t>(size_)); }

 private:
  char bytes_[24];
  int size_ = 0;
};

GbkText NanText(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t kIndefinite = 0xFFF8000000000000;
  constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
  if (bits == kIndefinite) return "-1.#IND";
  const bool quiet = (bits & kQuietBit) != 0;
  if (std::signbit(value)) return quiet ? "-1.#QNAN" : "-1.#SNAN";
  return quiet ? "1.#QNAN" : "1.#SNAN";
}

// Puts digits [from, to), with '0' for places past the thirteenth.
void PutDigits(TextBuffer& out, const DecimalDigits<13>& d, int from, int to) {
  for (int i = from; i < to; ++i) out.Put(i < 13 ? d.digits[static_cast<std::size_t>(i)] : '0');
}

void PutExponent(TextBuffer& out, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out.Put('e');
  out.Put(exponent < 0 ? '-' : '+');
  out.Put(static_cast<char>('0' + magnitude / 100));
  out.Put(static_cast<char>('0' + magnitude / 10 % 10));
  out.Put(static_cast<char>('0' + magnitude % 10));
}

void PutRounded(TextBuffer& out, double magnitude) {
  const DecimalDigits<13> d = ThirteenDigits(magnitude);
  int significant = 13;
  while (d.digits[static_cast<std::size_t>(significant - 1)] == '0') --significant;
  const int scientific = d.exponent - 1;
  if (scientific < -4 || scientific >= 13) {
    PutDigits(out, d, 0, 1);
    if (significant > 1) {
      out.Put('.');
      PutDigits(out, d, 1, significant);
    }
    PutExponent(out, scientific);
  } else if (d.exponent <= 0) {
    out.Put("0.");
    out.PutRepeated('0', -d.exponent);
    PutDigits(out, d, 0, significant);
  } else {
    PutDigits(out, d, 0, d.exponent);
    if (significant > d.exponent) {
      out.Put('.');
      PutDigits(out, d, d.exponent, significant);
    }
  }
}

constexpr double kPlainLimit = 1e13;

}  // namespace

GbkText NumberToText(double value) {
  if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
  if (std::isnan(value)) return NanText(value);
  if (value == 0) return "0";

  TextBuffer out;
  if (value < 0) out.Put('-');
  const double magnitude = std::fabs(value);
  if (magnitude < kPlainLimit && magnitude == std::trunc(magnitude)) {
    // Whole numbers below 10^13 have at most 13 digits: both roundings keep them as they are.
    out.MoveTo(std::to_chars(out.Cursor(), out.Limit(), static_cast<std::uint64_t>(magnitude)).ptr);
  } else {
    PutRounded(out, magnitude);
  }
  return out.Text();
}

}  // namespace pelorin
