// PNG and BMP files through Qt's image writer.
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstring>

#include "cli/platform.h"

namespace pelorin::cli {

std::optional<std::string> WriteImage(const std::filesystem::path& file,
                                      const archive::Picture& picture, ImageFormat format) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
    return "the picture has no pixels to write";
  }
  // Straight (not premultiplied) RGBA, so the written pixels are the decoded ones.
  QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
  const std::size_t row_bytes = std::size_t(picture.width) * 4;
  for (int row = 0; row < picture.height; ++row) {
    std::memcpy(image.scanLine(row), picture.rgba.data() + row * row_bytes, row_bytes);
  }
  QImageWriter writer(QString::fromStdU16String(file.u16string()),
                      format == ImageFormat::Bmp ? "bmp" : "png");
  if (!writer.write(image)) return writer.errorString().toStdString();
  return std::nullopt;
}

}  // namespace pelorin::cli
