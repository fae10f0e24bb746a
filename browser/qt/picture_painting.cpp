/*
 * Turns thumbnails into QImages that borrow the thumbnail's pixel buffer, and builds the
 * checkerboard brush drawn under transparent pictures.
 */
#include "browser/qt/picture_painting.h"

#include <QPainter>
#include <QPixmap>

namespace pelorin::browser::qt {

QImage ImageOf(const std::shared_ptr<const Thumbnail>& thumbnail) {
  if (!thumbnail || thumbnail->state != archive::SlotState::Picture || thumbnail->rgba.empty()) {
    return {};
  }
  // A heap copy of the shared pointer is the image's cleanup info. The lambda deletes it when the
  // last image sharing the buffer is destroyed, so rgba outlives every such image.
  auto* keeper = new std::shared_ptr<const Thumbnail>(thumbnail);
  return QImage(
      thumbnail->rgba.data(), thumbnail->width, thumbnail->height, thumbnail->width * 4,
      QImage::Format_RGBA8888,
      [](void* info) { delete static_cast<std::shared_ptr<const Thumbnail>*>(info); }, keeper);
}

QBrush CheckerboardBrush(int square) {
  QPixmap tile(square * 2, square * 2);
  tile.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter painter(&tile);
  const QColor dark(0xCC, 0xCC, 0xCC);
  painter.fillRect(0, 0, square, square, dark);
  painter.fillRect(square, square, square, square, dark);
  return QBrush(tile);
}

}  // namespace pelorin::browser::qt
