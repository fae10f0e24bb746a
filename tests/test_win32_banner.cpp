// The program's GIF decoder against the system's picture loader (OLE) on the banner: the same
// size and the same colour in every pixel.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <optional>
#include <vector>

#include "app/gif_decoder.h"
#include "assets/assets.h"

namespace pelorin {
namespace {

// The banner as OLE decodes it, as 0x00RRGGBB rows from the top; none when OLE cannot.
std::optional<DecodedPicture> DecodeWithOle(std::span<const unsigned char> bytes) {
  // CreateStreamOnHGlobal needs an HGLOBAL, so the banner bytes are copied into moveable global
  // memory; TRUE below makes the stream free it on release.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) return std::nullopt;
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE,
                                        IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded)) return std::nullopt;
  OLE_HANDLE handle = 0;
  // For a bitmap picture the OLE handle is an HBITMAP, which GetObjectW then sizes.
  picture->get_Handle(&handle);
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);

  DecodedPicture decoded{info.bmWidth, info.bmHeight,
                         std::vector<std::uint32_t>(std::size_t(info.bmWidth) * info.bmHeight)};
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks GetDIBits for top-down rows, so pixel 0 is the top-left one, the row
  // order DecodeGif's result is compared in.
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, decoded.pixels.data(), &format,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  picture->Release();
  if (rows != info.bmHeight) return std::nullopt;
  // The top byte carries no colour, so it is cleared before comparing.
  for (std::uint32_t& pixel : decoded.pixels) pixel &= 0xFFFFFF;
  return decoded;
}

TEST(BannerDecoding, MatchesTheSystemPictureLoaderPixelForPixel) {
  // OLE must be initialised before OleLoadPicture and stays so until both decodes are done.
  OleInitialize(nullptr);
  const std::optional<DecodedPicture> system = DecodeWithOle(BannerGif());
  const std::optional<DecodedPicture> own = DecodeGif(BannerGif());
  OleUninitialize();
  ASSERT_TRUE(system);
  ASSERT_TRUE(own);
  ASSERT_EQ(own->width, system->width);
  ASSERT_EQ(own->height, system->height);
  int differing = 0;
  for (std::size_t i = 0; i < own->pixels.size(); ++i) {
    // Every difference is counted but only the first five are reported; the position is i % width
    // across and i / width down.
    if (own->pixels[i] != system->pixels[i] && ++differing <= 5) {
      ADD_FAILURE() << "pixel " << i % own->width << "," << i / own->width << ": 0x" << std::hex
                    << own->pixels[i] << " against 0x" << system->pixels[i];
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace pelorin
