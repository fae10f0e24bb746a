// The banner decoded from its embedded GIF into a bitmap of the screen's format, drawn into a box
// by the fit rule: natural size when it fits, otherwise scaled down in proportion, centred. The
// program's own GIF decoder does the reading: the system's picture loader would bring in the OLE
// automation and imaging libraries for one small picture.
#pragma once

#include <windows.h>

#include <span>

#include "app/geometry.h"

namespace pelorin::win32 {

class BannerPicture {
 public:
  BannerPicture() = default;
  ~BannerPicture() { Release(); }
  BannerPicture(const BannerPicture&) = delete;
  BannerPicture& operator=(const BannerPicture&) = delete;

  // Decodes GIF bytes; false when they cannot be decoded.
  bool Load(std::span<const unsigned char> bytes);
  bool Loaded() const { return bitmap_ != nullptr; }
  Size PixelSize() const { return size_; }

  // Draws the picture into the box (client coordinates of the box); the rest stays as it is.
  void Draw(HDC target, Size box) const;
  void Release();

 private:
  HBITMAP bitmap_ = nullptr;
  Size size_{0, 0};
};

}  // namespace pelorin::win32
