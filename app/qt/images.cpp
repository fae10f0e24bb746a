/*
 * Decodes an in-memory picture with the reader of one named format, wrapping the bytes without
 * copying them; a failed read gives a null image.
 */
#include "app/qt/images.h"

#include <QBuffer>
#include <QImageReader>

namespace pelorin::qt {

QImage DecodeImage(std::span<const unsigned char> bytes, const char* format) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace pelorin::qt
