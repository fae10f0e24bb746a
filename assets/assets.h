// The pictures built into the program: the banner (GIF) and the window icon (PNG, 32 x 32).
#pragma once

#include <span>

namespace pelorin {

std::span<const unsigned char> BannerGif();
std::span<const unsigned char> IconPng();

}  // namespace pelorin
