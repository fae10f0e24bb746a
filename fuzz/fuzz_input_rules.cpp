// The input boxes' rules on any text, against a plain reference: the typing filter against the
// set of characters it lets through, the leading integer against the C library's strtoll, and the
// tidying on leaving a box against clamping and printing that integer. Tidying twice changes
// nothing more, and the caret stays inside the text.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/input_rules.h"

namespace {

using pelorin::InputRule;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  __builtin_trap();
}

bool ReferenceAccepts(char32_t c) {
  return c < 0x20 || (c < 0x80 && std::string_view("-0123456789").find(static_cast<char>(c)) !=
                                      std::string_view::npos);
}

long long ReferenceLeadingInteger(std::string_view text) {
  // strtoll reads the same way (C locale): blanks, a sign, decimal digits, saturating; it stops
  // at the first NUL as the rule stops at any other character.
  const std::string terminated(text);
  errno = 0;
  return std::strtoll(terminated.c_str(), nullptr, 10);
}

std::string ReferenceNormalised(InputRule rule, std::string_view text) {
  long long value = ReferenceLeadingInteger(text);
  const long long low = rule == InputRule::ShortInteger ? -32768 : -2147483648LL;
  const long long high = rule == InputRule::ShortInteger ? 32767 : 2147483647LL;
  if (value < low) value = low;
  if (value > high) value = high;
  if (value == 0) return "";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%lld", value);
  return printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const char32_t typed = static_cast<char32_t>(data[0] | (data[1] << 8) | ((data[2] & 0x1F) << 16));
  if (pelorin::AcceptsTypedCharacter(typed) != ReferenceAccepts(typed)) {
    std::fprintf(stderr, "typed U+%04X\n", static_cast<unsigned>(typed));
    __builtin_trap();
  }
  const int selectionStart = static_cast<int>(data[3]) - 16;
  const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);

  if (pelorin::ReadLeadingInteger(text) != ReferenceLeadingInteger(text)) {
    Fail("leading integer differs from strtoll", text);
  }
  for (InputRule rule : {InputRule::ShortInteger, InputRule::Integer}) {
    const pelorin::FocusLossEdit edit = pelorin::NormaliseOnFocusLoss(rule, text, selectionStart);
    if (edit.text != ReferenceNormalised(rule, text)) Fail("tidied text differs", text);
    if (edit.changed != (edit.text != text)) Fail("changed flag is wrong", text);
    if (edit.caret < 0 || edit.caret > static_cast<int>(edit.text.size())) {
      Fail("caret outside the text", text);
    }
    const pelorin::FocusLossEdit again = pelorin::NormaliseOnFocusLoss(rule, edit.text, 0);
    if (again.changed || again.text != edit.text) Fail("tidying again changes the text", text);
  }
  for (InputRule rule : {InputRule::None, InputRule::ReadOnly}) {
    if (pelorin::NormaliseOnFocusLoss(rule, text, selectionStart).changed) {
      Fail("a box without a rule was changed", text);
    }
  }
  return 0;
}
