#include "app/text.h"

#include "app/runtime.h"

namespace pelorin {

int CompareText(const MaybeText& a, const MaybeText& b) {
  std::string_view left = a ? std::string_view(a->c_str()) : std::string_view();
  std::string_view right = b ? std::string_view(b->c_str()) : std::string_view();
  // std::string_view compares chars through char_traits<char>, which compares as unsigned char.
  int order = left.compare(right);
  return (order > 0) - (order < 0);
}

}  // namespace pelorin
