/*
 * Decodes GIF bytes into a top-down 32-bit DIB section and stretches it into a box on request.
 * Load releases any earlier bitmap first and leaves the object empty on failure, so Loaded and
 * PixelSize reflect only a successful load. Draw borrows a memory DC, selects the bitmap and
 * restores each DC setting it changes before returning.
 */
#include "app/win32/banner_picture.h"

#include <cstring>
#include <optional>

#include "app/gif_decoder.h"

namespace pelorin::win32 {
namespace {

// More than 16 bits per pixel: smooth half-tone scaling; fewer colours: plain colour-on-colour.
int StretchModeFor(HDC target) {
  // Bits per pixel times planes gives the colour depth; e.g. 32 × 1 = 32 picks HALFTONE, and 8 × 1
  // = 8 picks COLORONCOLOR.
  int bits = GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES);
  return bits > 16 ? HALFTONE : COLORONCOLOR;
}

}  // namespace

bool BannerPicture::Load(std::span<const unsigned char> bytes) {
  Release();
  const std::optional<DecodedPicture> picture = DecodeGif(bytes);
  if (!picture) return false;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = picture->width;
  format.bmiHeader.biHeight = -picture->height;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr || bits == nullptr) {
    Release();
    return false;
  }
  // 0x00RRGGBB is the byte order blue, green, red, unused of a 32-bit bitmap.
  std::memcpy(bits, picture->pixels.data(), picture->pixels.size() * sizeof picture->pixels[0]);
  // Flushes batched GDI work so that GDI and the directly written pixels agree before the bitmap
  // is used.
  GdiFlush();
  size_ = {picture->width, picture->height};
  return true;
}

void BannerPicture::Draw(HDC target, Size box) const {
  if (bitmap_ == nullptr) return;
  Rect place = FitPicture(size_, box);
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ previous = SelectObject(source, bitmap_);
  int mode = StretchModeFor(target);
  int previousMode = SetStretchBltMode(target, mode);
  POINT previousOrigin{};
  // HALFTONE stretching needs the brush origin set after the mode; the old origin is put back
  // after the blit.
  if (mode == HALFTONE) SetBrushOrgEx(target, 0, 0, &previousOrigin);
  StretchBlt(target, place.left, place.top, place.width, place.height, source, 0, 0, size_.width,
             size_.height, SRCCOPY);
  if (mode == HALFTONE) SetBrushOrgEx(target, previousOrigin.x, previousOrigin.y, nullptr);
  SetStretchBltMode(target, previousMode);
  SelectObject(source, previous);
  DeleteDC(source);
}

void BannerPicture::Release() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  size_ = {0, 0};
}

}  // namespace pelorin::win32
