// The pure rules of decoding: the standard palette, colour expansion, row strides and
// run-length data.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/pixel_decoding.h"
#include "archive/standard_palette.h"
#include "support/sha256.h"

namespace pelorin::archive {
namespace {

// Copies the packed value's bytes in memory order. The expectations below read byte 0 as red and
// byte 3 as alpha.
std::array<std::uint8_t, 4> Bytes(std::uint32_t packed) {
  std::array<std::uint8_t, 4> out;
  std::memcpy(out.data(), &packed, 4);
  return out;
}

// Each entry is serialised low byte first as three colour bytes and a zero fourth byte, and the
// digest is taken over the whole table in entry order.
TEST(StandardPalette, MatchesThePublishedDigestInFileOrder) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t c : StandardPalette()) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c >> 16), 0});
  }
  EXPECT_EQ(testing::Sha256Hex(bytes),
            "325fe725be263df66b47dbd9817dab2462d3fe54b3dc20bdf04971eb108c2b0f");
}

// Entry 0 is black and no other entry is, so index 0 is the only one that can become transparent;
// entry 255 is white.
TEST(StandardPalette, BlackIsOnlyEntryZero) {
  const Palette& palette = StandardPalette();
  EXPECT_EQ(palette[0], 0u);
  EXPECT_EQ(palette[255], 0xffffffu);
  for (std::size_t i = 1; i < palette.size(); ++i) EXPECT_NE(palette[i], 0u) << i;
}

// Entry 0 becomes all zeros, alpha included, while other entries keep their colour bytes and get
// alpha 255.
TEST(RgbaPalette, EntryZeroIsTransparentOthersOpaque) {
  const RgbaPalette rgba = ToRgbaPalette(StandardPalette());
  EXPECT_EQ(Bytes(rgba[0]), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(rgba[1]), (std::array<std::uint8_t, 4>{0x80, 0, 0, 255}));
  EXPECT_EQ(Bytes(rgba[8]), (std::array<std::uint8_t, 4>{0x55, 0x80, 0x97, 255}));
}

// Each channel's top bits are copied into its low bits. For 0x8410, red 10000 becomes 10000100
// (0x84) and green 100000 becomes 10000010 (0x82). Only 0x0000 maps to transparent, so 0x0001
// comes out as blue 8 with alpha 255.
TEST(Rgb565, WidensEachChannelByRepeatingItsHighBits) {
  struct Case {
    std::uint16_t value;
    std::array<std::uint8_t, 4> rgba;
  };
  const Case cases[] = {
      {0x0000, {0, 0, 0, 0}},            // transparent
      {0xFFFF, {255, 255, 255, 255}},
      {0xF800, {255, 0, 0, 255}},
      {0x07E0, {0, 255, 0, 255}},
      {0x001F, {0, 0, 255, 255}},
      {0x0001, {0, 0, 8, 255}},          // the darkest blue is not transparent
      {0x8410, {0x84, 0x82, 0x84, 255}}, // 10000 100000 10000
      {0x7BEF, {0x7B, 0x7D, 0x7B, 255}}, // 01111 011111 01111
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(Rgb565ToRgba(c.value)), c.rgba) << c.value;
}

// A 3-wide 8-bit row is 3 bytes unpadded and 4 padded, so 2 rows need 6 or 8 bytes. With 8
// available the padded stride wins, 7 fits only unpadded, 20 leaves room so padded is chosen, and
// 5 fits neither, which gives nullopt.
TEST(ChooseStride, PrefersExactFitsThenPaddedThenUnpadded) {
  struct Case {
    int width, height, bits;
    std::int64_t available;
    std::optional<std::int64_t> stride;
  };
  const Case cases[] = {
      {3, 2, 8, 8, 4},          // padded, exact
      {3, 2, 8, 6, 3},          // unpadded, exact
      {3, 2, 8, 7, 3},          // only the unpadded rows fit
      {3, 2, 8, 20, 4},         // room to spare: padded
      {3, 2, 8, 5, std::nullopt},
      {4, 2, 8, 8, 4},          // both strides are the same
      {3, 2, 16, 16, 8},        // 16-bit padded
      {3, 2, 16, 12, 6},        // 16-bit unpadded
      {5, 1, 24, 16, 16},       // 24-bit padded
      {5, 1, 24, 15, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseStride(c.width, c.height, c.bits, c.available), c.stride)
        << c.width << "x" << c.height << " " << c.bits << " bits, " << c.available;
  }
}

// The call passes width 2, height 2 and stride 4, with the rows stored bottom-up. Output row 0
// comes from stored row 1: index 1 becomes 0x80,0,0,255 and index 0 becomes transparent. The 0xEE
// padding bytes never reach the output.
TEST(RowsToRgba, BottomUpRowsComeOutTopRowFirst) {
  // 2x2, padded to 4 bytes a row; stored bottom row (3, 4) first.
  const std::uint8_t rows[] = {3, 4, 0xEE, 0xEE, 1, 0, 0xEE, 0xEE};
  const RgbaPalette palette = ToRgbaPalette(StandardPalette());
  std::vector<std::uint8_t> rgba(16);
  RowsToRgba(rows, 2, 2, 4, true, StoredPixels::Indexed8, palette, rgba.data());
  const std::vector<std::uint8_t> expected = {0x80, 0, 0, 255,   0, 0, 0, 0,
                                              0x80, 0x80, 0, 255, 0, 0, 0x80, 255};
  EXPECT_EQ(rgba, expected);
}

// 24-bit black becomes transparent. 32-bit data whose alpha is 0 everywhere is treated the same
// way. Once any alpha is stored it is kept as it is: black with alpha 255 stays opaque, and a
// pixel with alpha 0 comes out all zeros, colour included.
TEST(RowsToRgba, TrueColourAlphaIsKeptWhenStoredElseBlackIsTransparent) {
  struct Case {
    std::string name;
    StoredPixels pixels;
    std::vector<std::uint8_t> stored;  // one row of two pixels, B, G, R (, A)
    std::vector<std::uint8_t> rgba;
  };
  const Case cases[] = {
      {"24-bit", StoredPixels::Bgr24, {0, 0, 0, 10, 20, 30}, {0, 0, 0, 0, 30, 20, 10, 255}},
      {"32-bit, alpha 0 everywhere",
       StoredPixels::Bgra32,
       {0, 0, 0, 0, 10, 20, 30, 0},
       {0, 0, 0, 0, 30, 20, 10, 255}},
      {"32-bit, alpha stored",
       StoredPixels::Bgra32,
       {0, 0, 0, 255, 10, 20, 30, 0},
       {0, 0, 0, 255, 0, 0, 0, 0}},
      {"32-bit, partial alpha kept straight",
       StoredPixels::Bgra32,
       {1, 2, 3, 128, 9, 9, 9, 255},
       {3, 2, 1, 128, 9, 9, 9, 255}},
  };
  // True-colour pixels never consult the palette, so an empty one is passed.
  const RgbaPalette palette{};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> rgba(8);
    // A single row whose stride is the whole buffer, passed as not bottom-up.
    RowsToRgba(c.stored.data(), 2, 1, static_cast<std::int64_t>(c.stored.size()), false, c.pixels,
               palette, rgba.data());
    EXPECT_EQ(rgba, c.rgba) << c.name;
  }
}

// A non-zero count byte repeats the byte after it; a zero byte is followed by a count of literal
// bytes. {0,2,9,8,2,5} gives literals 9 and 8, then two 5s. Output stops at expected_size, and
// data that ends before the output is filled gives nullopt.
TEST(RunLengthDecode, RepeatsAndLiterals) {
  struct Case {
    std::vector<std::uint8_t> data;
    std::size_t expected_size;
    std::optional<std::vector<std::uint8_t>> out;
  };
  const Case cases[] = {
      {{3, 7}, 3, std::vector<std::uint8_t>{7, 7, 7}},
      {{0, 2, 9, 8, 2, 5}, 4, std::vector<std::uint8_t>{9, 8, 5, 5}},
      {{5, 1}, 3, std::vector<std::uint8_t>{1, 1, 1}},   // a run longer than needed is cut
      {{0, 0, 2, 4}, 2, std::vector<std::uint8_t>{4, 4}},  // an empty literal block
      {{3, 7}, 4, std::nullopt},                         // the data ends first
      {{0, 3, 1, 2}, 3, std::nullopt},                   // literals past the end
      {{4}, 4, std::nullopt},                            // a count without its byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunLengthDecode(c.data.data(), c.data.size(), c.expected_size), c.out);
  }
}

}  // namespace
}  // namespace pelorin::archive
