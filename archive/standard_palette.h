// The fixed 256-colour palette of WZL files, .wis files and WIL files without a palette block.
#pragma once

#include <array>
#include <cstdint>

namespace pelorin::archive {

using Palette = std::array<std::uint32_t, 256>;  // 0xRRGGBB per entry; entry 0 is black

const Palette& StandardPalette();

}  // namespace pelorin::archive
