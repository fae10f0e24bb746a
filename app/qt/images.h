// Decoding the program's own pictures (the icon's PNG, the banner's GIF).
#pragma once

#include <QImage>
#include <span>

namespace pelorin::qt {

// Decodes with the decoder of the named format alone ("png", "gif"). The toolkit would otherwise
// load every image plugin it has to ask whether one of them knows the bytes better.
QImage DecodeImage(std::span<const unsigned char> bytes, const char* format);

}  // namespace pelorin::qt
