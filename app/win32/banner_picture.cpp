#include "app/win32/banner_picture.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>

namespace pelorin::win32 {
namespace {

// More than 16 bits per pixel: smooth half-tone scaling; fewer colours: plain colour-on-colour.
int StretchModeFor(HDC target) {
  int bits = GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES);
  return bits > 16 ? HALFTONE : COLORONCOLOR;
}

}  // namespace

bool BannerPicture::Load(std::span<const unsigned char> bytes) {
  Release();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return false;
  if (void* destination = GlobalLock(memory)) {
    std::memcpy(destination, bytes.data(), bytes.size());
    GlobalUnlock(memory);
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return false;
  }
  HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture_));
  stream->Release();
  if (FAILED(loaded) || picture_ == nullptr) {
    picture_ = nullptr;
    return false;
  }
  OLE_HANDLE handle = 0;
  SHORT type = PICTYPE_NONE;
  BITMAP info{};
  if (FAILED(picture_->get_Type(&type)) || type != PICTYPE_BITMAP ||
      FAILED(picture_->get_Handle(&handle)) ||
      GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof info, &info) ==
          0) {
    Release();
    return false;
  }
  bitmap_ = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
  size_ = {info.bmWidth, info.bmHeight};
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
  if (mode == HALFTONE) SetBrushOrgEx(target, 0, 0, &previousOrigin);
  StretchBlt(target, place.left, place.top, place.width, place.height, source, 0, 0, size_.width,
             size_.height, SRCCOPY);
  if (mode == HALFTONE) SetBrushOrgEx(target, previousOrigin.x, previousOrigin.y, nullptr);
  SetStretchBltMode(target, previousMode);
  SelectObject(source, previous);
  DeleteDC(source);
}

void BannerPicture::Release() {
  if (picture_ != nullptr) picture_->Release();
  picture_ = nullptr;
  bitmap_ = nullptr;
  size_ = {0, 0};
}

}  // namespace pelorin::win32
