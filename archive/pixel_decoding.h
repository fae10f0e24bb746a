// Turning stored pixel rows into RGBA: pure rules, no file access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/standard_palette.h"

namespace pelorin::archive {

// The largest picture a reader accepts, each way; larger sizes are treated as damage.
inline constexpr int kMaxPictureSide = 4096;

enum class StoredPixels { Indexed8, Rgb565, Bgr24, Bgra32 };

int BitsPerPixel(StoredPixels pixels);
bool IsSanePictureSize(int width, int height);

// Rows padded to a multiple of 4 bytes, and rows stored at width * bytes per pixel.
std::int64_t PaddedStride(int width, int bits);
std::int64_t UnpaddedStride(int width, int bits);

// Picks the row stride from the bytes a picture has: a padded or unpadded exact fit first,
// then whichever fits (padded preferred); nothing when neither fits.
std::optional<std::int64_t> ChooseStride(int width, int height, int bits,
                                         std::int64_t available);

// Every palette entry as 4 RGBA bytes; entry 0 is transparent (0, 0, 0, 0).
using RgbaPalette = std::array<std::uint32_t, 256>;
RgbaPalette ToRgbaPalette(const Palette& palette);

// One RGB565 value as RGBA, each channel widened by repeating its high bits; 0 is
// transparent.
std::uint32_t Rgb565ToRgba(std::uint16_t value);

// Whether any of the 32-bit B, G, R, A pixels in `rows` has a non-zero alpha byte. Many files
// store alpha 0 everywhere: such pictures are drawn opaque, with pure black transparent.
bool AnyAlphaStored(const std::uint8_t* rows, int width, int height, std::int64_t stride);

// Converts stored rows (`stride` bytes apart, bottom row first when `bottom_up`) into RGBA,
// top row first, into `rgba` (width * height * 4 bytes, zero-filled by the caller: transparent
// pixels are skipped). `palette` is used for 8-bit rows. 24-bit pixels and 32-bit pixels whose
// alpha bytes are all 0 are opaque except pure black, which is transparent; 32-bit pixels that
// carry alpha keep it (straight, not premultiplied), and alpha 0 comes out as 0, 0, 0, 0.
void RowsToRgba(const std::uint8_t* rows, int width, int height, std::int64_t stride,
                bool bottom_up, StoredPixels pixels, const RgbaPalette& palette,
                std::uint8_t* rgba);

// Expands .wis run-length data (a byte c != 0 repeats the next byte c times; 0, n, then n
// literal bytes) to exactly `expected` bytes; nothing when the data ends first.
std::optional<std::vector<std::uint8_t>> RunLengthDecode(const std::uint8_t* data,
                                                         std::size_t size,
                                                         std::size_t expected);

}  // namespace pelorin::archive
