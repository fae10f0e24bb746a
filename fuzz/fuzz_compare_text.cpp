// Text comparison on any two texts (split at the first 0xFF byte; an empty input half stands for
// none as well as ""): the order of the bytes up to the first NUL, unsigned, as strcmp gives it;
// none equals the empty text; swapping the texts reverses the order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/runtime.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\xFF');
  const std::string left(input.substr(0, split));
  const std::string right(split == std::string_view::npos ? "" : input.substr(split + 1));

  const int order = pelorin::CompareText(left, right);
  const int expected = Sign(std::strcmp(left.c_str(), right.c_str()));
  if (order != expected || pelorin::CompareText(right, left) != -order) {
    std::fprintf(stderr, "order %d, expected %d\n", order, expected);
    __builtin_trap();
  }
  const pelorin::MaybeText none;
  if (pelorin::CompareText(none, left) != Sign(std::strcmp("", left.c_str())) ||
      pelorin::CompareText(left, none) != Sign(std::strcmp(left.c_str(), "")) ||
      pelorin::CompareText(none, none) != 0) {
    __builtin_trap();
  }
  return 0;
}
