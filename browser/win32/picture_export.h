// The shown picture leaving the program: as PNG bytes (through the Windows Imaging Component),
// and on the clipboard as a 32-bit bitmap with its alpha plus a PNG, so that programs that
// understand transparency keep it and others still get the picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "browser/pictures/thumbnail.h"

namespace pelorin::win32::pictures {

// The picture as an 8-bit RGBA PNG file's bytes; none when the encoder failed.
std::optional<std::vector<std::uint8_t>> EncodePng(const browser::Thumbnail& picture);

// The picture as a CF_DIBV5 block: a BITMAPV5HEADER with alpha, then the BGRA rows bottom up.
std::vector<std::uint8_t> DibV5Of(const browser::Thumbnail& picture);

// Replaces the clipboard's contents with the picture (CF_DIBV5 and "PNG"); false when the
// clipboard could not be taken.
bool CopyPictureToClipboard(HWND owner, const browser::Thumbnail& picture);

}  // namespace pelorin::win32::pictures
