/*
 * Turns RGBA pictures into 32-bit device pixels and draws them with GDI. OverCheckerboard blends a
 * picture over a checkerboard of its own size. OnStage fills a whole stage with a plain colour or
 * checkerboard, then blends the picture at a point, clipping what falls off. Both use Blend, and
 * DrawPixels or DrawPixelsSized then stretches the result onto a device context.
 */
#include "browser/win32/pixel_drawing.h"

namespace pelorin::win32::pictures {
namespace {

constexpr std::uint32_t kLightSquare = 0xFFFFFF;
constexpr std::uint32_t kDarkSquare = 0xCCCCCC;

std::uint32_t Blend(std::uint32_t under, const std::uint8_t* rgba) {
  const unsigned alpha = rgba[3];
  auto channel = [&](int shift, std::uint8_t over) {
    const unsigned below = (under >> shift) & 0xFF;
    // Integer blend rounded to nearest: alpha 128, over 255, below 0 gives (32640+127)/255 = 128;
    // alpha 0 returns below unchanged and alpha 255 returns over.
    return ((over * alpha + below * (255 - alpha) + 127) / 255) << shift;
  };
  // BGRX in memory is 0x00RRGGBB as a little-endian word.
  return channel(16, rgba[0]) | channel(8, rgba[1]) | channel(0, rgba[2]);
}

}  // namespace

DevicePixels OverCheckerboard(const browser::Thumbnail& picture, int square) {
  DevicePixels out{picture.width, picture.height, {}};
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  // Too few RGBA bytes for the stated size yields an empty result (zero width and height, no
  // pixels), which DrawPixelsSized then skips.
  if (picture.rgba.size() < count * 4) return {};
  out.bgrx.resize(count);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
      // Squares alternate by the parity of the square column plus the square row: with square 8,
      // pixel (9,3) lies in square column 1, row 0, so it is dark.
      const std::uint32_t under = ((x / square + y / square) % 2 == 0) ? kLightSquare : kDarkSquare;
      out.bgrx[at] = Blend(under, &picture.rgba[at * 4]);
    }
  }
  return out;
}

DevicePixels OnStage(const browser::Thumbnail& picture, const browser::Stage& stage,
                     browser::StagePoint at, browser::PictureBackground background, int square) {
  if (stage.empty()) return {};
  DevicePixels out{stage.width, stage.height, {}};
  const std::size_t count = static_cast<std::size_t>(stage.width) * stage.height;
  out.bgrx.resize(count);
  const std::uint32_t plain = browser::BackgroundColour(background);
  const bool checkered = background == browser::PictureBackground::Checkerboard;
  for (int y = 0; y < stage.height; ++y) {
    for (int x = 0; x < stage.width; ++x) {
      out.bgrx[static_cast<std::size_t>(y) * stage.width + x] =
          !checkered                             ? plain
          : ((x / square + y / square) % 2 == 0) ? kLightSquare
                                                 : kDarkSquare;
    }
  }
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
  // Only a slot in the Picture state is blended; any other slot, or one with too few bytes, shows
  // just the bare stage background.
  if (picture.state != archive::SlotState::Picture || picture.rgba.size() < pixels * 4) {
    return out;
  }
  for (int y = 0; y < picture.height; ++y) {
    const int stage_y = at.y + y;
    // `at` may be negative or past the edge, so each picture row and column is clipped to the
    // stage one by one.
    if (stage_y < 0 || stage_y >= stage.height) continue;
    for (int x = 0; x < picture.width; ++x) {
      const int stage_x = at.x + x;
      if (stage_x < 0 || stage_x >= stage.width) continue;
      std::uint32_t& under = out.bgrx[static_cast<std::size_t>(stage_y) * stage.width + stage_x];
      under = Blend(under, &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4]);
    }
  }
  return out;
}

void DrawPixels(HDC dc, int x, int y, const DevicePixels& pixels, int scale) {
  // `scale` multiplies both sides, so scale 3 turns a 10×10 picture into 30×30 device pixels.
  DrawPixelsSized(dc, x, y, pixels.width * scale, pixels.height * scale, pixels);
}

void DrawPixelsSized(HDC dc, int x, int y, int width, int height, const DevicePixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Shrinking averages pixels; enlarging repeats them, so that they stay sharp squares.
  const bool shrinking = width < pixels.width || height < pixels.height;
  SetStretchBltMode(dc, shrinking ? HALFTONE : COLORONCOLOR);
  // GDI needs the brush origin reset after choosing HALFTONE, or the halftone pattern can be
  // misaligned.
  if (shrinking) SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, x, y, width, height, 0, 0, pixels.width, pixels.height, pixels.bgrx.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace pelorin::win32::pictures
