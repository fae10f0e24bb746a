/*
 * Measures a font's line height through the window's device context, putting the old font back
 * before the context is released.
 */
#include "browser/win32/font_metrics.h"

namespace pelorin::win32::pictures {

int LineHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  // The character height plus the font's external leading: 16 and 3 give 19.
  return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace pelorin::win32::pictures
