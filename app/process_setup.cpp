/*
 * Returns the part of a program path before its last platform separator, or an empty view when
 * there is none.
 */
#include "app/platform.h"
#include "app/process_setup.h"

namespace pelorin {

std::string_view ProgramFolder(std::string_view programPath) {
  constexpr char kSeparator = PELORIN_WINDOWS ? '\\' : '/';
  std::size_t last = programPath.rfind(kSeparator);
  return last == std::string_view::npos ? std::string_view() : programPath.substr(0, last);
}

}  // namespace pelorin
