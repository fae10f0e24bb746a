// Drawing the model's RGBA pictures: laid over a checkerboard so that transparency shows, then
// copied to a device context, optionally enlarged with whole pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "browser/pictures/picture_background.h"
#include "browser/pictures/play_run.h"
#include "browser/pictures/thumbnail.h"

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

// A stage of `stage`'s size over the background (squares of `square` stage pixels for the
// checkerboard), with the picture laid over it, its top-left corner at `at`.
DevicePixels OnStage(const browser::Thumbnail& picture, const browser::Stage& stage,
                     browser::StagePoint at, browser::PictureBackground background,
                     int square = kCheckerSquare);

// Draws the pixels with their top-left corner at (x, y), each pixel `scale` device pixels wide.
void DrawPixels(HDC dc, int x, int y, const DevicePixels& pixels, int scale = 1);
// Draws the pixels into `width` x `height` device pixels, shrunk or enlarged.
void DrawPixelsSized(HDC dc, int x, int y, int width, int height, const DevicePixels& pixels);

}  // namespace pelorin::win32::pictures
