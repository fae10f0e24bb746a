// Reading a number: the full-width forms are folded while the text is scanned, the scan keeps the
// significant digits (a bounded number of them) and the decimal exponent, and a correctly rounded
// conversion (calc/decimal_text.h) turns them into the nearest double.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "calc/decimal_text.h"
#include "calc/full_width.h"
#include "calc/number_text.h"

namespace pelorin {
namespace {

// Reads the text one folded character at a time. The text ends at its first NUL; a lead byte
// without a second byte before the end is dropped.
class FoldedReader {
 public:
  static constexpr unsigned char kEnd = 0;

  explicit FoldedReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) { Load(); }

  unsigned char Current() const { return current_; }
  void Next() {
    position_ += width_;
    Load();
  }

 private:
  void Load() {
    if (position_ >= text_.size()) return End();
    const auto lead = static_cast<unsigned char>(text_[position_]);
    if (lead < 0x80) {
      current_ = lead;
      width_ = 1;
      return;
    }
    if (position_ + 1 >= text_.size()) return End();
    current_ = FoldFullWidth(lead, static_cast<unsigned char>(text_[position_ + 1]));
    width_ = 2;
  }
  void End() {
    current_ = kEnd;
    width_ = 0;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t width_ = 0;
  unsigned char current_ = kEnd;
};

constexpr bool IsBlank(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsExponentLetter(unsigned char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// An exponent beyond this counts as one more, which already puts any mantissa out of range.
constexpr int kExponentLimit = 5200;

// Digits kept from the mantissa. Every number halfway between two doubles has at most 768
// significant digits, so the digits beyond these only matter as "some were not zero"; that is
// kept as one more digit 1, which changes no rounding.
constexpr int kKeptDigits = 800;

// The significant digits of the mantissa and the power of ten that scales them:
// value = digits × 10^scale, with a sticky 1 already appended for dropped nonzero digits.
class SignificantDigits {
 public:
  void AddInteger(unsigned char digit) {
    if (!Add(digit) && count_ > 0) ++scale_;  // a dropped digit still counts as a place
  }
  void AddFraction(unsigned char digit) {
    if (Add(digit))
      --scale_;
    else if (count_ == 0)
      --scale_;  // a leading zero after the point
  }
  void Finish() {
    if (sticky_) {
      digits_[count_++] = '1';
      --scale_;
    }
    while (count_ > 1 && digits_[count_ - 1] == '0') {
      --count_;
      ++scale_;
    }
  }

  int Count() const { return count_; }
  std::int64_t Scale() const { return scale_; }
  const char* Begin() const { return digits_; }
  char* End() { return digits_ + count_; }
  char* BufferEnd() { return digits_ + sizeof digits_; }

 private:
  // True when the digit was stored. A leading zero is not stored, and a digit past the kept ones
  // only tells whether something nonzero was dropped.
  bool Add(unsigned char digit) {
    if (count_ == 0 && digit == '0') return false;
    if (count_ < kKeptDigits) {
      digits_[count_++] = static_cast<char>(digit);
      return true;
    }
    sticky_ = sticky_ || digit != '0';
    return false;
  }

  char digits_[kKeptDigits + 32];  // room for the sticky digit and "e-1234567890123456789"
  int count_ = 0;
  bool sticky_ = false;
  std::int64_t scale_ = 0;
};

double Signed(bool negative, double magnitude) { return negative ? -magnitude : magnitude; }

constexpr std::uint64_t PowerOfTen(std::int64_t exponent) {
  std::uint64_t power = 1;
  for (; exponent > 0; --exponent) power *= 10;
  return power;
}

// digits × 10^exponent, nonzero, to the nearest double.
double Convert(SignificantDigits& digits, std::int64_t exponent) {
  const int count = digits.Count();
  // Whole numbers below 10^18 are exact as integers; the conversion rounds once.
  if (exponent >= 0 && count + exponent <= 18) {
    std::uint64_t whole = 0;
    for (const char* p = digits.Begin(); p != digits.End(); ++p) whole = whole * 10 + (*p - '0');
    return static_cast<double>(static_cast<std::int64_t>(whole * PowerOfTen(exponent)));
  }
  // The value lies in [10^(count - 1 + exponent), 10^(count + exponent)).
  if (count - 1 + exponent > 309) return INFINITY;
  if (count + exponent < -330) return 0.0;
  char* end = digits.End();
  *end++ = 'e';
  end = std::to_chars(end, digits.BufferEnd() - 1, exponent).ptr;
  *end = '\0';
  const std::optional<double> value = decimal::ReadScientific(digits.Begin());
  if (!value) return count + exponent > 0 ? INFINITY : 0.0;
  return *value;
}

// The common case in one pass over the bytes: blanks, a sign and at most 18 ASCII digits that end
// the text or are followed by an ASCII byte that cannot continue a number. Anything else (a point,
// an exponent, a byte that may start a full-width character) goes the general way.
std::optional<double> ReadPlainWholeNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t first = i;
  std::int64_t whole = 0;
  for (; i < size && IsDigit(static_cast<unsigned char>(text[i])); ++i) {
    if (i - first == 18) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
  }
  if (i == first) return std::nullopt;
  if (i < size) {
    const auto next = static_cast<unsigned char>(text[i]);
    if (next >= 0x80 || next == '.' || IsExponentLetter(next)) return std::nullopt;
  }
  return Signed(negative, static_cast<double>(whole));
}

}  // namespace

double TextToNumber(std::string_view gbk) {
  if (const std::optional<double> whole = ReadPlainWholeNumber(gbk)) return *whole;

  FoldedReader text(gbk);
  while (IsBlank(text.Current())) text.Next();

  bool negative = false;
  if (text.Current() == '+' || text.Current() == '-') {
    negative = text.Current() == '-';
    text.Next();
  }

  SignificantDigits digits;
  bool anyDigit = false;
  for (; IsDigit(text.Current()); text.Next()) {
    digits.AddInteger(text.Current());
    anyDigit = true;
  }
  if (text.Current() == '.') {
    text.Next();
    for (; IsDigit(text.Current()); text.Next()) {
      digits.AddFraction(text.Current());
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;  // no mantissa: the sign does not count

  // What follows a letter that does not start a valid exponent is ignored with it.
  int exponent = 0;
  if (IsExponentLetter(text.Current())) {
    text.Next();
    bool exponentNegative = false;
    if (text.Current() == '+' || text.Current() == '-') {
      exponentNegative = text.Current() == '-';
      text.Next();
    }
    for (; IsDigit(text.Current()); text.Next()) {
      exponent = std::min(exponent * 10 + (text.Current() - '0'), kExponentLimit + 1);
    }
    if (exponentNegative) exponent = -exponent;
  }

  digits.Finish();
  if (digits.Count() == 0) return Signed(negative, 0.0);
  return Signed(negative, Convert(digits, digits.Scale() + exponent));
}

}  // namespace pelorin
