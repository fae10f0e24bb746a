/*
 * Turns a Thumbnail's RGBA pixels into forms other programs read. One is PNG bytes, encoded by WIC
 * into a stream in memory. The other is a CF_DIBV5 block holding a bottom-up BGRA copy.
 * CopyPictureToClipboard builds both before it takes the clipboard, so it holds the clipboard only
 * while placing them. Only the DIB decides its result, and a missing PNG is simply left off. A
 * thumbnail that is not a picture, has a zero side or has too few bytes yields nothing in either
 * form.
 */
#include "browser/win32/picture_export.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstring>

namespace pelorin::win32::pictures {
namespace {

using Microsoft::WRL::ComPtr;

// The buffer may be longer than width × height × 4, and the extra bytes are ignored. A 32 × 32
// picture needs at least 4096 bytes.
bool HasPixels(const browser::Thumbnail& picture) {
  return picture.state == archive::SlotState::Picture && picture.width > 0 && picture.height > 0 &&
         picture.rgba.size() >= std::size_t(picture.width) * std::size_t(picture.height) * 4;
}

// Returns null when the allocation fails. Otherwise the block belongs to the caller until
// SetClipboardData accepts it.
HGLOBAL GlobalCopy(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return nullptr;
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const browser::Thumbnail& picture) {
  if (!HasPixels(picture)) return std::nullopt;
  // WIC's encoders take straight BGRA; the PNG encoder stores it as 8-bit RGBA.
  std::vector<BYTE> bgra(picture.rgba.begin(),
                         picture.rgba.begin() + std::size_t(picture.width) * picture.height * 4);
  // Swapping bytes 0 and 2 of each pixel turns RGBA into BGRA. Alpha stays in place and is not
  // premultiplied.
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);

  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  // SetPixelFormat may replace this with the nearest format the encoder supports. The IsEqualGUID
  // check below therefore gives up rather than write pixels in a layout the encoder did not agree
  // to.
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  const UINT stride = UINT(picture.width) * 4;
  // The steps are chained with ||, so the first failure skips the rest and returns none, and the
  // ComPtrs release whatever was made. CoCreateInstance needs COM initialised on the calling
  // thread. CreateStreamOnHGlobal with TRUE lets the stream free its own memory.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) ||
      FAILED(frame->Initialize(options.Get())) ||
      FAILED(frame->SetSize(UINT(picture.width), UINT(picture.height))) ||
      FAILED(frame->SetPixelFormat(&format)) ||
      !IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) ||
      FAILED(frame->WritePixels(UINT(picture.height), stride, UINT(bgra.size()), bgra.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return std::nullopt;
  }
  STATSTG stat{};
  // The stream's size after both commits is the whole PNG. Writing left the position at the end,
  // so it is moved back to the start before reading.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return std::nullopt;
  std::vector<std::uint8_t> png(static_cast<std::size_t>(stat.cbSize.QuadPart));
  LARGE_INTEGER start{};
  ULONG read = 0;
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(stream->Read(png.data(), ULONG(png.size()), &read)) || read != png.size()) {
    return std::nullopt;
  }
  return png;
}

std::vector<std::uint8_t> DibV5Of(const browser::Thumbnail& picture) {
  if (!HasPixels(picture)) return {};
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = picture.width;
  // A positive height means the rows are stored bottom up, which is why the loop below writes them
  // in reverse order.
  header.bV5Height = picture.height;  // bottom up, as most readers of the clipboard expect
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // For a 32 × 32 picture this is 4096 bytes, placed after the 124-byte header.
  header.bV5SizeImage = DWORD(picture.width) * picture.height * 4;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  header.bV5CSType =
      0x73524742;  // LCS_sRGB ('sRGB'), spelt out: the header's macro is a multi-character constant
  header.bV5Intent = LCS_GM_IMAGES;
  std::vector<std::uint8_t> dib(sizeof header + header.bV5SizeImage);
  std::memcpy(dib.data(), &header, sizeof header);
  std::uint8_t* rows = dib.data() + sizeof header;
  const std::size_t row_bytes = std::size_t(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.rgba.data() + std::size_t(y) * row_bytes;
    // Source row y lands in row height − 1 − y. With height 32, the top row 0 goes to row 31.
    std::uint8_t* to = rows + std::size_t(picture.height - 1 - y) * row_bytes;
    for (std::size_t x = 0; x < row_bytes; x += 4) {
      // Red and blue trade places. On a little-endian machine the masks above then read blue from
      // byte 0 and red from byte 2.
      to[x] = from[x + 2];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x];
      to[x + 3] = from[x + 3];
    }
  }
  return dib;
}

bool CopyPictureToClipboard(HWND owner, const browser::Thumbnail& picture) {
  const std::vector<std::uint8_t> dib = DibV5Of(picture);
  if (dib.empty()) return false;
  const std::optional<std::vector<std::uint8_t>> png = EncodePng(picture);
  // Another program may hold the clipboard for a moment.
  bool opened = false;
  // Makes up to 10 tries 20 ms apart, so it waits about 200 ms before giving up. The assignment
  // inside the condition records whether the last try succeeded.
  for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(owner)); ++attempt) Sleep(20);
  if (!opened) return false;
  // Emptying makes the owner window the clipboard's owner, which SetClipboardData needs.
  EmptyClipboard();
  bool placed = false;
  if (HGLOBAL memory = GlobalCopy(dib)) {
    placed = SetClipboardData(CF_DIBV5, memory) != nullptr;
    // Once SetClipboardData accepts the memory, the system owns it. After a refusal it is still
    // ours and must be freed.
    if (!placed) GlobalFree(memory);
  }
  // The "PNG" format is registered by name. A registration failure (0) or a failed encoding simply
  // leaves the PNG out.
  if (const UINT png_format = RegisterClipboardFormatW(L"PNG"); png && png_format != 0) {
    if (HGLOBAL memory = GlobalCopy(*png)) {
      if (SetClipboardData(png_format, memory) == nullptr) GlobalFree(memory);
    }
  }
  CloseClipboard();
  return placed;
}

}  // namespace pelorin::win32::pictures
