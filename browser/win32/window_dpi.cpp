/*
 * Finds the DPI a window is drawn at, and derives pixel sizes and the message font from it.
 * GetDpiForWindow and SystemParametersInfoForDpi are looked up in user32.dll once per process and
 * kept in function-local statics. Each path falls back to the screen's DPI when the function is
 * absent, returns zero or fails.
 */
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

// Looked up at run time, since Windows 7 and 8 do not have them.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A zero or negative answer from the device context falls back to 96.
  return dpi > 0 ? dpi : kStandardDpi;
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr && window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(window); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

// MulDiv rounds to the nearest integer: 10 pixels at 144 DPI gives 15.
int ScaleForDpi(int value, int dpi) { return MulDiv(value, dpi, kStandardDpi); }

HFONT MessageFontForDpi(int dpi, int height_percent, LONG weight) {
  using ParametersForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto parameters_for_dpi =
      User32Function<ParametersForDpiFunction>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (parameters_for_dpi == nullptr || !parameters_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics,
                                                           &metrics, 0, static_cast<UINT>(dpi))) {
    // The system's metrics are for the screen's DPI.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The fallback font height is at the screen's DPI and is rescaled to the requested one: -12 at
    // 96 becomes -18 at 144.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, ScreenDpi());
  }
  LOGFONTW font = metrics.lfMessageFont;
  // Integer percentage, truncated toward zero; with a negative height, -18 at 90 percent gives
  // -16.
  font.lfHeight = font.lfHeight * height_percent / 100;
  if (weight != 0) font.lfWeight = weight;
  return CreateFontIndirectW(&font);
}

}  // namespace pelorin::win32::pictures
