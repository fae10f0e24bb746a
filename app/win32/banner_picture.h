// A picture decoded from embedded bytes by the system's picture loader (OLE), drawn into a box by
// the fit rule: natural size when it fits, otherwise scaled down in proportion, centred.
#pragma once

#include <windows.h>

#include <span>

#include "app/geometry.h"

struct IPicture;

namespace pelorin::win32 {

class BannerPicture {
 public:
  BannerPicture() = default;
  ~BannerPicture() { Release(); }
  BannerPicture(const BannerPicture&) = delete;
  BannerPicture& operator=(const BannerPicture&) = delete;

  // Decodes GIF (or any format the loader knows) bytes; false when they cannot be decoded.
  bool Load(std::span<const unsigned char> bytes);
  bool Loaded() const { return bitmap_ != nullptr; }
  Size PixelSize() const { return size_; }

  // Draws the picture into the box (client coordinates of the box); the rest stays as it is.
  void Draw(HDC target, Size box) const;
  void Release();

 private:
  IPicture* picture_ = nullptr;  // owns the bitmap
  HBITMAP bitmap_ = nullptr;
  Size size_{0, 0};
};

}  // namespace pelorin::win32
