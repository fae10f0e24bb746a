// Reading the first picture of a GIF file into colours, for the banner, which is a GIF of the
// program's own: one frame, a colour table, no interlacing. Transparency is not kept (a
// transparent pixel shows its table colour).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelorin {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // Row by row from the top, each pixel 0x00RRGGBB.
  std::vector<std::uint32_t> pixels;
};

// The logical screen with the first image drawn on it; the rest of the screen has the
// background colour. None when the bytes are not such a GIF, are cut short before the image data
// or make a screen of more than 16,777,216 pixels; image data that ends early leaves the
// remaining pixels in the background colour.
std::optional<DecodedPicture> DecodeGif(std::span<const unsigned char> bytes);

}  // namespace pelorin
