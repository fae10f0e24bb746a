// The text of a number read from any bytes reads back to a number with the same text. This holds
// for zeros and normal numbers; subnormals are spaced too coarsely for it (the nearest subnormal
// to "1e-311" prints as "9.999999999999e-312").
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "calc/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double number =
      pelorin::TextToNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!std::isfinite(number)) return 0;  // "1.#INF" reads back as 1 by design
  if (number != 0 && !std::isnormal(number)) return 0;
  const pelorin::GbkText text = pelorin::NumberToText(number);
  const pelorin::GbkText again = pelorin::NumberToText(pelorin::TextToNumber(text));
  if (again != text) {
    std::fprintf(stderr, "%a gives \"%s\", which reads back as \"%s\"\n", number, text.c_str(),
                 again.c_str());
    __builtin_trap();
  }
  return 0;
}
