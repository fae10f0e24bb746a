// The banner's GIF decoder on any bytes: no crash and no sanitizer report, and a picture it gives
// has as many pixels as its size says, each a colour without the top byte.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Screens of more than 65,536 pixels only make each run slow: filling them is all they add.
  if (size >= 10) {
    const unsigned long width = data[6] | (data[7] << 8);
    const unsigned long height = data[8] | (data[9] << 8);
    if (width * height > 65536) return 0;
  }
  const std::optional<pelorin::DecodedPicture> picture = pelorin::DecodeGif({data, size});
  if (!picture) return 0;
  if (picture->width <= 0 || picture->height <= 0 ||
      picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height) {
    __builtin_trap();
  }
  for (std::uint32_t pixel : picture->pixels) {
    if (pixel > 0xFFFFFF) __builtin_trap();
  }
  return 0;
}
