// PNG and BMP files through the Windows Imaging Component.
#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <cstring>
#include <vector>

#include "cli/platform.h"

namespace pelorin::cli {
namespace {

using Microsoft::WRL::ComPtr;

// 0x plus eight hex digits plus the terminating NUL is 11 bytes, so the 16-byte buffer holds any
// HRESULT.
std::string Failed(const char* step, HRESULT result) {
  char code[16];
  wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
  return std::string("the image writer failed to ") + step + " (" + code + ")";
}

// Asks a BMP encoder for a header that keeps the alpha channel; encoders without the option
// ignore it.
void AskForBmpAlpha(IPropertyBag2* options) {
  PROPBAG2 option{};
  // The HRESULT of Write is discarded, so a BMP encoder without this property still writes a
  // colour-only file.
  option.pstrName = const_cast<LPOLESTR>(L"EnableV5Header32bppBGRA");
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  options->Write(1, &option, &value);
}

// COM for the calling thread, for as long as the object lives.
class ComApartment {
 public:
  // CoUninitialize is paired only with a successful initialise. That includes S_FALSE, when COM
  // was already set up on this thread. A failure such as a thread already in another apartment
  // mode leaves the thread as it was.
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

}  // namespace

std::optional<std::string> WriteImage(const std::filesystem::path& file,
                                      const archive::Picture& picture, ImageFormat format) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
    return "the picture has no pixels to write";
  }
  // WIC's encoders take straight BGRA; the PNG encoder stores it as 8-bit RGBA.
  std::vector<BYTE> bgra(picture.rgba.begin(), picture.rgba.end());
  // Swapping bytes 0 and 2 of each 4-byte pixel turns RGBA into BGRA and leaves green and alpha in
  // place.
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);

  // Declared before the COM pointers, so it is destroyed after them: locals die in reverse order,
  // so every interface is released while COM is still initialised.
  ComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory));
  if (FAILED(hr)) return Failed("start", hr);
  ComPtr<IWICStream> stream;
  if (FAILED(hr = factory->CreateStream(&stream))) return Failed("make a stream", hr);
  // On Windows, file.c_str() is a wide string, so paths with characters outside the code page open
  // as given.
  if (FAILED(hr = stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE))) {
    return "cannot create the file";
  }
  ComPtr<IWICBitmapEncoder> encoder;
  const GUID container =
      format == ImageFormat::Bmp ? GUID_ContainerFormatBmp : GUID_ContainerFormatPng;
  if (FAILED(hr = factory->CreateEncoder(container, nullptr, &encoder)) ||
      FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))) {
    return Failed("start the encoder", hr);
  }
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  if (FAILED(hr = encoder->CreateNewFrame(&frame, &options)))
    return Failed("start the picture", hr);
  // The options bag is written before frame Initialize, which is the call that reads it.
  if (format == ImageFormat::Bmp && options) AskForBmpAlpha(options.Get());
  if (FAILED(hr = frame->Initialize(options.Get())) ||
      FAILED(hr = frame->SetSize(UINT(picture.width), UINT(picture.height)))) {
    return Failed("start the picture", hr);
  }
  // SetPixelFormat is in and out: the encoder replaces the requested format with the nearest one
  // it supports. The branches below check which format came back.
  WICPixelFormatGUID pixel_format = GUID_WICPixelFormat32bppBGRA;
  if (FAILED(hr = frame->SetPixelFormat(&pixel_format))) return Failed("set the pixel format", hr);
  // A BMP encoder may keep the colours only, 4 or 3 bytes a pixel.
  UINT stride = UINT(picture.width) * 4;
  std::vector<BYTE> pixels = std::move(bgra);
  const bool colours_only = format == ImageFormat::Bmp;
  if (colours_only && IsEqualGUID(pixel_format, GUID_WICPixelFormat24bppBGR)) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and is rounded up
    // to 16.
    stride = (UINT(picture.width) * 3 + 3) & ~3u;
    std::vector<BYTE> bgr(std::size_t(stride) * UINT(picture.height), 0);
    for (std::size_t row = 0; row < std::size_t(picture.height); ++row) {
      for (std::size_t col = 0; col < std::size_t(picture.width); ++col) {
        // Copies the blue, green and red bytes of each pixel and drops alpha. The padding bytes
        // stay zero.
        std::memcpy(&bgr[row * stride + 3 * col], &pixels[(row * picture.width + col) * 4], 3);
      }
    }
    pixels = std::move(bgr);
  } else if (!IsEqualGUID(pixel_format, GUID_WICPixelFormat32bppBGRA) &&
             !(colours_only && IsEqualGUID(pixel_format, GUID_WICPixelFormat32bppBGR))) {
    return "the image writer cannot store the picture's pixels";
  }
  // The frame is committed before the encoder. The || chain stops at the first failing call, so hr
  // holds that call's code.
  if (FAILED(hr = frame->WritePixels(UINT(picture.height), stride, UINT(pixels.size()),
                                     pixels.data())) ||
      FAILED(hr = frame->Commit()) || FAILED(hr = encoder->Commit())) {
    return Failed("write the pixels", hr);
  }
  return std::nullopt;
}

}  // namespace pelorin::cli
