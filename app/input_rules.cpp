/*
 * Filters what the user types or pastes into the integer boxes, and tidies a box's text when it
 * loses the focus. NormaliseOnFocusLoss calls NormalisedText, which parses the text with
 * ReadLeadingInteger, clamps the value by the box's rule and prints it back. Nothing is kept
 * between calls.
 */
#include "app/input_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace pelorin {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool AcceptsTypedCharacter(char32_t character) {
  // Control characters such as backspace (8) pass, while '+' and '.' are rejected.
  return character < 32 || character == U'-' || (character >= U'0' && character <= U'9');
}

std::u16string_view PastedLine(std::u16string_view pasted) {
  // A missing break gives npos, so "12\r\n34" yields "12" and a text without breaks is kept whole.
  return pasted.substr(0, std::min(pasted.find(u'\r'), pasted.find(u'\n')));
}

long long ReadLeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  long long value = 0;  // accumulated with the sign, so that the minimum is reachable
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    int digit = text[i] - '0';
    if (negative) {
      // The bound is checked before each step, so the value saturates instead of overflowing.
      // "-9223372036854775808" reaches the minimum exactly, and further digits leave a saturated
      // value unchanged.
      value = (value < (kMin + digit) / 10) ? kMin : value * 10 - digit;
    } else {
      value = (value > (kMax - digit) / 10) ? kMax : value * 10 + digit;
    }
  }
  return value;
}

GbkText NormalisedText(InputRule rule, std::string_view text) {
  long long value = ReadLeadingInteger(text);
  switch (rule) {
    case InputRule::ShortInteger:
      value = std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max());
      break;
    case InputRule::Integer:
      value = std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
      break;
    case InputRule::None:
    case InputRule::ReadOnly:
      return GbkText(text);
  }
  // For example, "40000abc" under ShortInteger becomes "32767", and both "-0" and a text with no
  // digits become "".
  return value == 0 ? GbkText() : std::to_string(value);
}

FocusLossEdit NormaliseOnFocusLoss(InputRule rule, std::string_view text, int selectionStart) {
  FocusLossEdit edit;
  edit.text = NormalisedText(rule, text);
  edit.changed = edit.text != text;
  // A selection start of 9 on the new text "12" puts the caret at 2, and a negative start puts it
  // at 0.
  edit.caret = std::clamp(selectionStart, 0, static_cast<int>(edit.text.size()));
  return edit;
}

}  // namespace pelorin
