#include "app/platform.h"
#include "calc/arithmetic.h"

namespace pelorin {

void ResetFloatingPointUnit() {
#if PELORIN_X87
  // The power-on state: control word 0x037F (64-bit precision, round to nearest, all masked).
  __asm__ volatile("fninit");
#endif
}

}  // namespace pelorin
