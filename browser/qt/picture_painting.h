// Drawing pictures: a thumbnail as a QImage that shares its pixels, and the checkerboard that
// shows transparency under it.
#pragma once

#include <QBrush>
#include <QImage>
#include <memory>

#include "browser/pictures/thumbnail.h"

namespace pelorin::browser::qt {

// The thumbnail's pixels as an image, without copying; the image keeps the thumbnail alive.
// A null image for a slot without a picture.
QImage ImageOf(const std::shared_ptr<const Thumbnail>& thumbnail);

// Light and dark grey squares of `square` pixels.
QBrush CheckerboardBrush(int square = 8);

}  // namespace pelorin::browser::qt
