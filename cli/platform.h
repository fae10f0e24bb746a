// What pelorin-archive needs from its platform: a console that takes UTF-8 text, and an image
// writer. Each platform has its own files (console_*.cpp, png_*.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace pelorin::cli {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(std::string_view utf8) = 0;
  virtual void Err(std::string_view utf8) = 0;
  // True when standard error is a terminal (a progress bar may be drawn there).
  virtual bool ErrIsTerminal() const = 0;
};

// The process's own standard output and error.
Console& StandardConsole();

enum class ImageFormat { Png, Bmp };

// Writes `picture` as an 8-bit RGBA PNG exactly as decoded, or as a BMP of its colours (with
// alpha where the platform's writer keeps it; transparent pixels are black otherwise). Returns
// why it could not.
std::optional<std::string> WriteImage(const std::filesystem::path& file,
                                      const archive::Picture& picture, ImageFormat format);

}  // namespace pelorin::cli
