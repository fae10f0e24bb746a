// Opening the maker's website: once when the start window is created, and on every left press on
// the banner.
#pragma once

#include <cstdint>

namespace pelorin {

void OnWindowCreated();
void OnBannerMouseDown(std::uint32_t x, std::uint32_t y, std::uint32_t keyState);

}  // namespace pelorin
