// Any bytes give a number that is not a NaN, and its text is 1 to 20 printable bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double number =
      pelorin::TextToNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  if (std::isnan(number)) __builtin_trap();
  const pelorin::GbkText text = pelorin::NumberToText(number);
  if (text.empty() || text.size() > 20) __builtin_trap();
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) __builtin_trap();
  }
  return 0;
}
