// Writes the archives that the pelorin-archive test runs the tool on, and what the tool must
// find in them: <folder>/expected.txt has a line per slot ("Mon3.wil 0 picture 5 3 -2 7",
// "Mon3.wil 1 empty", "Mon3.wil 3 damaged"), and each picture's pixels as the tool must write
// them (straight RGBA, top row first) are in <folder>/expected/<file>-<index>.rgba.
//
//   cli_fixtures FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace {

using namespace pelorin::archive_writer;
namespace fs = std::filesystem;

// What a pixel becomes: palette colour or RGB565 with each channel's high bits repeated into
// its low bits; the transparent value becomes 0, 0, 0, 0.
std::vector<std::uint8_t> ExpectedRgba(const TestPicture& picture, int bits,
                                       const Palette& palette) {
  std::vector<std::uint8_t> rgba;
  for (std::uint16_t value : picture.pixels) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    if (value != 0 && bits == 8) {
      r = std::uint8_t(palette[value] >> 16), g = std::uint8_t(palette[value] >> 8),
      b = std::uint8_t(palette[value]), a = 255;
    } else if (value != 0) {
      unsigned r5 = value >> 11, g6 = (value >> 5) & 63, b5 = value & 31;
      r = std::uint8_t(r5 << 3 | r5 >> 2), g = std::uint8_t(g6 << 2 | g6 >> 4),
      b = std::uint8_t(b5 << 3 | b5 >> 2), a = 255;
    }
    rgba.insert(rgba.end(), {r, g, b, a});
  }
  return rgba;
}

// A 16-bit picture whose values are spread over all of RGB565, with a transparent corner.
TestPicture SpreadPicture(int width, int height, int x, int y) {
  TestPicture picture{width, height, x, y, {}, {}};
  for (int i = 0; i < width * height; ++i) {
    std::uint16_t value = static_cast<std::uint16_t>((i + 1) * 40503u);
    picture.pixels.push_back(value == 0 ? 1 : value);
  }
  picture.pixels[0] = 0;
  return picture;
}

class Manifest {
 public:
  explicit Manifest(const fs::path& folder) : folder_(folder), out_(folder / "expected.txt") {
    fs::create_directories(folder / "expected");
  }
  void Archive(const std::string& file, const std::vector<Slot>& slots, int bits,
               const Palette& palette, const std::vector<int>& damaged) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      out_ << file << " " << i << " ";
      if (std::find(damaged.begin(), damaged.end(), int(i)) != damaged.end()) {
        out_ << "damaged\n";
      } else if (!slots[i]) {
        out_ << "empty\n";
      } else {
        const TestPicture& p = *slots[i];
        out_ << "picture " << p.width << " " << p.height << " " << p.x << " " << p.y << "\n";
        std::vector<std::uint8_t> rgba = ExpectedRgba(p, bits, palette);
        std::ofstream raw(folder_ / "expected" / (file + "-" + std::to_string(i) + ".rgba"),
                          std::ios::binary);
        raw.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
      }
    }
  }

 private:
  fs::path folder_;
  std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cli_fixtures FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  Manifest manifest(folder);

  // An 8-bit WIL of the new generation with its own palette: pictures with negative and
  // positive offsets, an empty slot and a slot whose offset lies past the end of the file.
  std::vector<Slot> wil = {NumberedPicture(5, 3, -2, 7, 256, true), std::nullopt,
                           NumberedPicture(4, 4, 10, -3), NumberedPicture(3, 2)};
  BuiltArchive mon3 = BuildWil(wil);
  mon3.SetIndexOffset(3, 0x7FFFFFF0);
  mon3.WriteTo(folder, "Mon3");
  manifest.Archive("Mon3.wil", wil, 8, DistinctPalette(), {3});

  // A 16-bit WZL: a picture, one with a corrupt zlib stream, an odd-sized one.
  std::vector<Slot> wzl = {SpreadPicture(6, 5, 3, 4), SpreadPicture(8, 8, 0, 0),
                           SpreadPicture(7, 2, -40, -90)};
  WzlOptions options;
  options.bits = 16;
  BuiltArchive mon4 = BuildWzl(wzl, options);
  mon4.CorruptData(1);
  mon4.WriteTo(folder, "Mon4");
  manifest.Archive("Mon4.wzl", wzl, 16, {}, {1});

  // Variants of real client folders: a 25-byte title with a maker's name, a 4 x 1 blank and a
  // 1 x 1 placeholder (empty slots); a new-design WIL of deflated RGB565 rows.
  std::vector<Slot> titled = {NumberedPicture(5, 3, 1, 1, 256, true),
                              TestPicture{4, 1, 0, 0, {0, 0, 0, 0}, {}}, NumberedPicture(1, 1),
                              NumberedPicture(6, 2, -4, 4)};
  WilOptions titled_options;
  titled_options.generation = WilGeneration::Old;
  titled_options.title = titled_options.index_title = "Pelorin Test Studio, Ltd.";
  titled_options.title_leftover = 0x40;
  BuildWil(titled, titled_options).WriteTo(folder, "Mon5");
  manifest.Archive("Mon5.wil", {titled[0], std::nullopt, std::nullopt, titled[3]}, 8,
                   DistinctPalette(), {});

  std::vector<Slot> design = {SpreadPicture(6, 5, 3, 4), SpreadPicture(9, 3, -1, -2)};
  WilOptions design_options;
  design_options.generation = WilGeneration::NewDesign;
  design_options.bits = 16;
  BuildWil(design, design_options).WriteTo(folder, "Mon6");
  manifest.Archive("Mon6.wil", design, 16, {}, {});

  // Enough pictures for a progress bar to move.
  WriteSyntheticArchive(folder, "Mon7", SyntheticFormat::Wzl8, 300);

  // Not an archive at all.
  std::ofstream(folder / "Mon9.wil", std::ios::binary) << "This is a text file, not pictures.\n";
  return 0;
}
