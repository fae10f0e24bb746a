#include "app/win32/fonts.h"

#include <string>

#include "app/win32/wide_text.h"

namespace pelorin::win32 {

HFONT Fonts::For(const FontSpec& wanted) {
  if (wanted.IsDefault()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Made& made : made_) {
    if (made.wanted.face == wanted.face && made.wanted.pixelHeight == wanted.pixelHeight &&
        made.wanted.weight == wanted.weight) {
      return made.font;
    }
  }
  std::wstring face = WideFromUtf8(wanted.face);
  // A negative height asks for the character (em) height, without the internal leading. The
  // Chinese character set lets the font mapper fall back to another Chinese face when this one
  // is missing.
  HFONT font = CreateFontW(-wanted.pixelHeight, 0, 0, 0, wanted.weight, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (font == nullptr) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  made_.push_back({wanted, font});
  return font;
}

void Fonts::Release() {
  for (const Made& made : made_) DeleteObject(made.font);
  made_.clear();
}

}  // namespace pelorin::win32
