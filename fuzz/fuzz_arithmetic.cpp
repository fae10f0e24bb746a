// The four operations on any two doubles: the platform's arithmetic and the integer emulation
// give the same bits (on x86 that is the x87 unit against the emulation).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "calc/arithmetic.h"
#include "calc/arithmetic_soft.h"

namespace {

[[noreturn]] void Fail(const char* operation, double a, double b, double platform, double soft) {
  std::fprintf(stderr, "%a %s %a: platform %a (0x%016llx), emulation %a (0x%016llx)\n", a,
               operation, b, platform,
               static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(platform)), soft,
               static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(soft)));
  __builtin_trap();
}

void Check(const char* operation, double a, double b, double platform, double soft) {
  if (std::bit_cast<std::uint64_t>(platform) != std::bit_cast<std::uint64_t>(soft)) {
    Fail(operation, a, b, platform, soft);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pelorin::ResetFloatingPointUnit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  double a = 0;
  double b = 0;
  std::memcpy(&a, data, 8);
  std::memcpy(&b, data + 8, 8);
  Check("-", a, b, pelorin::Subtract(a, b), pelorin::SoftSubtract(a, b));
  Check("*", a, b, pelorin::Multiply(a, b), pelorin::SoftMultiply(a, b));
  Check("+", a, b, pelorin::Add(a, b), pelorin::SoftAdd(a, b));
  Check("/", a, b, pelorin::Divide(a, b), pelorin::SoftDivide(a, b));
  return 0;
}
