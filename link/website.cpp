#include "link/website.h"

namespace pelorin {

void OnWindowCreated() {}
void OnBannerMouseDown(std::uint32_t, std::uint32_t, std::uint32_t) {}

}  // namespace pelorin
