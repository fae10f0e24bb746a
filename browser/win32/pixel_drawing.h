// Drawing the model's RGBA pictures: laid over a checkerboard so that transparency shows, then
// copied to a device context, optionally enlarged with whole pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "browser/thumbnail.h"

namespace pelorin::win32::pictures {

// The checkerboard's squares, in picture pixels.
inline constexpr int kCheckerSquare = 8;

// A picture as 32-bit BGRX pixels, top row first, for a DIB.
struct DevicePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;
};

// The picture blended over a light checkerboard of `square`-pixel squares.
DevicePixels OverCheckerboard(const browser::Thumbnail& picture, int square = kCheckerSquare);

// Draws the pixels with their top-left corner at (x, y), each pixel `scale` device pixels wide.
void DrawPixels(HDC dc, int x, int y, const DevicePixels& pixels, int scale = 1);

}  // namespace pelorin::win32::pictures
