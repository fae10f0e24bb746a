/*
 * Converts stored pixel rows in 8-, 16-, 24- and 32-bit layouts into top-down RGBA bytes. It also
 * chooses a row stride from the bytes a record offers and expands .wis run-length data. RowsToRgba
 * marks transparency by skipping pixels, so it relies on the caller's zero-filled output. Its
 * 8-bit path takes a palette already converted by ToRgbaPalette.
 */
#include "archive/pixel_decoding.h"

#include <cstring>

namespace pelorin::archive {
namespace {

std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const std::uint8_t bytes[4] = {r, g, b, a};
  std::uint32_t packed;
  // Copying the bytes r, g, b, a puts R at the lowest address on any host byte order, so copying
  // the value back out lays down R, G, B, A in memory.
  std::memcpy(&packed, bytes, 4);
  return packed;
}

}  // namespace

bool AnyAlphaStored(const std::uint8_t* rows, int width, int height, std::int64_t stride) {
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = rows + stride * row;
    for (int col = 0; col < width; ++col) {
      if (src[4 * col + 3] != 0) return true;
    }
  }
  return false;
}

int BitsPerPixel(StoredPixels pixels) {
  switch (pixels) {
    case StoredPixels::Indexed8: return 8;
    case StoredPixels::Rgb565: return 16;
    case StoredPixels::Bgr24: return 24;
    case StoredPixels::Bgra32: return 32;
  }
  return 8;
}

bool IsSanePictureSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

std::int64_t PaddedStride(int width, int bits) {
  // Rounds the bits in a row up to a multiple of 32. Width 3 gives 4 bytes at 8 bits and 12 bytes
  // at 24 bits.
  return ((static_cast<std::int64_t>(width) * bits + 31) / 32) * 4;
}

std::int64_t UnpaddedStride(int width, int bits) {
  return static_cast<std::int64_t>(width) * (bits / 8);
}

std::optional<std::int64_t> ChooseStride(int width, int height, int bits,
                                         std::int64_t available) {
  const std::int64_t padded = PaddedStride(width, bits);
  const std::int64_t unpadded = UnpaddedStride(width, bits);
  // Exact fits are tried before loose ones. With width 3, height 2 and 8 bits, 6 available bytes
  // fit unpadded exactly (padded needs 8). With 10 available bytes neither fits exactly, and
  // padded wins because 8 <= 10.
  if (padded * height == available) return padded;
  if (unpadded * height == available) return unpadded;
  if (padded * height <= available) return padded;
  if (unpadded * height <= available) return unpadded;
  return std::nullopt;
}

RgbaPalette ToRgbaPalette(const Palette& palette) {
  RgbaPalette out{};
  // Entry 0 is skipped here because it is set to transparent below. For the others, 0x102030 gives
  // R 0x10, G 0x20, B 0x30, A 255.
  for (std::size_t i = 1; i < palette.size(); ++i) {
    const std::uint32_t c = palette[i];
    out[i] = PackRgba(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                      static_cast<std::uint8_t>(c), 255);
  }
  out[0] = PackRgba(0, 0, 0, 0);
  return out;
}

std::uint32_t Rgb565ToRgba(std::uint16_t value) {
  if (value == 0) return PackRgba(0, 0, 0, 0);
  const unsigned r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
  // Repeating the high bits spans the full range: a 5-bit 31 becomes 248 | 7 = 255, and 0 stays 0.
  return PackRgba(static_cast<std::uint8_t>((r << 3) | (r >> 2)),
                  static_cast<std::uint8_t>((g << 2) | (g >> 4)),
                  static_cast<std::uint8_t>((b << 3) | (b >> 2)), 255);
}

void RowsToRgba(const std::uint8_t* rows, int width, int height, std::int64_t stride,
                bool bottom_up, StoredPixels pixels, const RgbaPalette& palette,
                std::uint8_t* rgba) {
  // Decided once for the whole picture: one non-zero alpha byte anywhere makes every 32-bit pixel
  // use its stored alpha.
  const bool alpha_stored =
      pixels == StoredPixels::Bgra32 && AnyAlphaStored(rows, width, height, stride);
  for (int row = 0; row < height; ++row) {
    // For bottom-up data, output row 0 reads stored row height - 1.
    const std::uint8_t* src = rows + stride * (bottom_up ? height - 1 - row : row);
    std::uint8_t* dst = rgba + static_cast<std::int64_t>(row) * width * 4;
    switch (pixels) {
      case StoredPixels::Indexed8: {
        int col = 0;
        // Sprites are mostly transparent: eight transparent pixels at a time are skipped, as
        // the output already holds zeros there.
        for (; col + 8 <= width; col += 8) {
          std::uint64_t eight;
          // A zero word means eight index-0 pixels, which map to transparent zeros. memcpy reads
          // the word without needing alignment.
          std::memcpy(&eight, src + col, 8);
          if (eight == 0) continue;
          for (int i = col; i < col + 8; ++i) std::memcpy(dst + 4 * i, &palette[src[i]], 4);
        }
        for (; col < width; ++col) std::memcpy(dst + 4 * col, &palette[src[col]], 4);
        break;
      }
      case StoredPixels::Rgb565:
        for (int col = 0; col < width; ++col) {
          // Stored low byte first: the bytes 0x00, 0xF8 give 0xF800, pure red.
          const auto value = static_cast<std::uint16_t>(src[2 * col] | (src[2 * col + 1] << 8));
          if (value == 0) continue;  // transparent: the output already holds zeros
          const std::uint32_t packed = Rgb565ToRgba(value);
          std::memcpy(dst + 4 * col, &packed, 4);
        }
        break;
      case StoredPixels::Bgr24:
        for (int col = 0; col < width; ++col) {
          const std::uint8_t* p = src + 3 * col;
          if ((p[0] | p[1] | p[2]) == 0) continue;  // pure black is transparent
          const std::uint32_t packed = PackRgba(p[2], p[1], p[0], 255);
          std::memcpy(dst + 4 * col, &packed, 4);
        }
        break;
      case StoredPixels::Bgra32:
        for (int col = 0; col < width; ++col) {
          const std::uint8_t* p = src + 4 * col;
          std::uint32_t packed;
          if (!alpha_stored) {
            if ((p[0] | p[1] | p[2]) == 0) continue;
            packed = PackRgba(p[2], p[1], p[0], 255);
          } else {
            if (p[3] == 0) continue;  // fully transparent: 0, 0, 0, 0 whatever its colour
            packed = PackRgba(p[2], p[1], p[0], p[3]);
          }
          std::memcpy(dst + 4 * col, &packed, 4);
        }
        break;
    }
  }
}

std::optional<std::vector<std::uint8_t>> RunLengthDecode(const std::uint8_t* data,
                                                         std::size_t size,
                                                         std::size_t expected) {
  std::vector<std::uint8_t> out;
  out.reserve(expected);
  std::size_t i = 0;
  while (out.size() < expected) {
    // Running out of input before `expected` bytes are produced fails. When `expected` is 0, the
    // result is empty and no input is read.
    if (i >= size) return std::nullopt;
    const std::uint8_t count = data[i++];
    if (count != 0) {
      if (i >= size) return std::nullopt;
      // A repeat run longer than needed is clipped to the bytes still missing.
      const std::size_t n = std::min<std::size_t>(count, expected - out.size());
      out.insert(out.end(), n, data[i++]);
    } else {
      if (i >= size) return std::nullopt;
      const std::size_t n = data[i++];
      // A literal run must fit wholly in the input, even when fewer bytes would complete the
      // output. A clipped run still skips all n bytes: with expected 2, the data 0, 3, a, b, c
      // yields a, b.
      if (n > size - i) return std::nullopt;
      const std::size_t keep = std::min(n, expected - out.size());
      out.insert(out.end(), data + i, data + i + keep);
      i += n;
    }
  }
  return out;
}

}  // namespace pelorin::archive
