// What a reader must produce for a picture the test-side writer stored: RGBA top row first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace pelorin::testing {

// 8-bit pictures through `palette` (0xRRGGBB entries); index 0 is transparent.
inline std::vector<std::uint8_t> ExpectedRgba8(const archive_writer::TestPicture& picture,
                                               const std::vector<std::uint32_t>& palette) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t v : picture.pixels) {
    if (v == 0) {
      out.insert(out.end(), {0, 0, 0, 0});
    } else {
      const std::uint32_t c = palette.at(v);
      out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), 255});
    }
  }
  return out;
}

// 16-bit pictures: each channel widened by repeating its high bits; 0 is transparent.
inline std::vector<std::uint8_t> ExpectedRgba16(const archive_writer::TestPicture& picture) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t v : picture.pixels) {
    if (v == 0) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    out.insert(out.end(), {static_cast<std::uint8_t>(r << 3 | r >> 2),
                           static_cast<std::uint8_t>(g << 2 | g >> 4),
                           static_cast<std::uint8_t>(b << 3 | b >> 2), 255});
  }
  return out;
}

// 24- and 32-bit pictures from their `argb` values. 24-bit pixels, and 32-bit pixels of a
// picture whose alpha bytes are all 0, are opaque except pure black (transparent); other
// 32-bit pictures keep their alpha, and alpha 0 is 0, 0, 0, 0.
inline std::vector<std::uint8_t> ExpectedRgbaTrueColour(const archive_writer::TestPicture& picture,
                                                        int bits) {
  bool alpha_stored = false;
  for (std::uint32_t v : picture.argb)
    alpha_stored = alpha_stored || (bits == 32 && (v >> 24) != 0);
  std::vector<std::uint8_t> out;
  for (std::uint32_t v : picture.argb) {
    const auto r = static_cast<std::uint8_t>(v >> 16), g = static_cast<std::uint8_t>(v >> 8),
               b = static_cast<std::uint8_t>(v);
    const auto a = static_cast<std::uint8_t>(v >> 24);
    const bool transparent = alpha_stored ? a == 0 : (v & 0xFFFFFF) == 0;
    if (transparent) {
      out.insert(out.end(), {0, 0, 0, 0});
    } else {
      out.insert(out.end(), {r, g, b, alpha_stored ? a : std::uint8_t{255}});
    }
  }
  return out;
}

// A fresh, empty folder for one test, removed when the test ends.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name = "") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("pelorin-test-" + std::to_string(random()) + name);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelorin::testing
