// Reading the banner's GIF: small pictures whose codes are packed by hand here, the banner that
// the program carries, and broken files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/gif_decoder.h"
#include "assets/assets.h"

namespace pelorin {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

void Append(Bytes& bytes, std::initializer_list<unsigned> values) {
  for (unsigned v : values) bytes.push_back(static_cast<unsigned char>(v));
}

// A GIF89a with a four-colour global table (white, red, green, blue; background white) and one
// image of the given place and size, minimum code size 2, whose LZW data is `codes`.
Bytes Gif(int screenWidth, int screenHeight, int left, int top, int width, int height,
          const Bytes& codes, unsigned imageFlags = 0) {
  Bytes bytes{'G', 'I', 'F', '8', '9', 'a'};
  Append(bytes, {unsigned(screenWidth), 0, unsigned(screenHeight), 0, 0x81, 0, 0});
  Append(bytes, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF});
  Append(bytes, {0x21, 0xF9, 4, 0, 0, 0, 0, 0});  // a graphic control block, skipped
  Append(bytes, {0x2C, unsigned(left), 0, unsigned(top), 0, unsigned(width) & 0xFF,
                 unsigned(width) >> 8, unsigned(height) & 0xFF, unsigned(height) >> 8, imageFlags,
                 2, unsigned(codes.size())});
  bytes.insert(bytes.end(), codes.begin(), codes.end());
  Append(bytes, {0, 0x3B});
  return bytes;
}

// Clear (4), 0, 1, 2 in three bits; the third literal fills the table to 8 entries, so 3 and the
// end code (5) take four bits.
const Bytes kFourLiterals{0x44, 0x34, 0x05};
// Clear, 0, then 6, the code being defined (the previous string and its own first index: 0 0),
// then the end code; all three bits wide.
const Bytes kRepeatedIndex{0x84, 0x0B};

TEST(GifDecoder, ReadsLiteralCodesAcrossAWidthChange) {
  std::optional<DecodedPicture> picture = DecodeGif(Gif(2, 2, 0, 0, 2, 2, kFourLiterals));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{kWhite, kRed, kGreen, kBlue}));
}

TEST(GifDecoder, ReadsACodeThatIsDefinedByItsOwnUse) {
  std::optional<DecodedPicture> picture = DecodeGif(Gif(3, 1, 0, 0, 3, 1, kRepeatedIndex));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>(3, kWhite)));
}

TEST(GifDecoder, PlacesTheImageOnTheScreenAndFillsTheRestWithTheBackground) {
  // The four pixels as a 2 x 2 image at (1, 1) of a 3 x 3 screen.
  std::optional<DecodedPicture> picture = DecodeGif(Gif(3, 3, 1, 1, 2, 2, kFourLiterals));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{kWhite, kWhite, kWhite,  //
                                                         kWhite, kWhite, kRed,    //
                                                         kWhite, kGreen, kBlue}));
  // Data that ends early: what was read is shown, the rest is background.
  picture = DecodeGif(Gif(6, 1, 0, 0, 6, 1, {0x44, 0x34}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels,
            (std::vector<std::uint32_t>{kWhite, kRed, kGreen, kBlue, kWhite, kWhite}));
}

TEST(GifDecoder, RefusesWhatIsNotASimpleGif) {
  const Bytes good = Gif(2, 2, 0, 0, 2, 2, kFourLiterals);
  const auto with = [&](std::size_t at, unsigned char value) {
    Bytes changed = good;
    changed[at] = value;
    return changed;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"another signature", with(4, '8')},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 10)},
      {"cut inside the colour table", Bytes(good.begin(), good.begin() + 20)},
      {"no width", with(6, 0)},
      {"a trailer before any image", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
      {"an image without any colour table", with(10, 0x00)},
      {"interlaced", Gif(2, 2, 0, 0, 2, 2, kFourLiterals, 0x40)},
      {"minimum code size above 8", with(good.size() - 7, 12)},
      {"an unknown block", with(25, 0x99)},
      {"an image of 65535 x 65535 pixels", Gif(2, 2, 0, 0, 65535, 65535, kFourLiterals)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(DecodeGif(c.bytes)) << c.name;
  }
  EXPECT_TRUE(DecodeGif(good));
}

TEST(GifDecoder, ReadsTheBannerAsRedInkOnWhite) {
  std::optional<DecodedPicture> banner = DecodeGif(BannerGif());
  ASSERT_TRUE(banner);
  ASSERT_EQ(banner->width, 177);
  ASSERT_EQ(banner->height, 55);
  const auto red = [](std::uint32_t c) { return (c >> 16) >= 0x80 && (c & 0xFFFF) < 0x6060; };
  int whites = 0;
  int reds = 0;
  int frame = 0;
  int redFrame = 0;
  for (int y = 0; y < banner->height; ++y) {
    for (int x = 0; x < banner->width; ++x) {
      const std::uint32_t c = banner->pixels[static_cast<std::size_t>(y) * banner->width + x];
      whites += c == kWhite;
      reds += red(c);
      const int edge = std::min({x, y, banner->width - 1 - x, banner->height - 1 - y});
      if (edge >= 2 && edge <= 4) {
        ++frame;
        redFrame += red(c);
      }
    }
  }
  EXPECT_GT(whites, 177 * 55 / 2) << "the ground is white";
  EXPECT_GT(reds, 400) << "red lettering";
  EXPECT_GT(redFrame, frame / 2) << "the stamp frame is red";
}

}  // namespace
}  // namespace pelorin
