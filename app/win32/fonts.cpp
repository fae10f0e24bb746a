#include "app/win32/fonts.h"

#include <string>

#include "app/win32/wide_text.h"

namespace pelorin::win32 {

HFONT Fonts::For(const FontSpec& spec) {
  if (spec.IsDefault()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Made& made : made_) {
    if (made.spec.face == spec.face && made.spec.pixelHeight == spec.pixelHeight &&
        made.spec.weight == spec.weight) {
      return made.font;
    }
  }
  std::wstring face = WideFromUtf8(spec.face);
  // A negative height asks for the character (em) height, without the internal leading. The
  // Chinese character set lets the font mapper fall back to another Chinese face when this one
  // is missing.
  HFONT font = CreateFontW(-spec.pixelHeight, 0, 0, 0, spec.weight, FALSE, FALSE, FALSE,
                           GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (font == nullptr) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  made_.push_back({spec, font});
  return font;
}

void Fonts::Release() {
  for (const Made& made : made_) DeleteObject(made.font);
  made_.clear();
}

}  // namespace pelorin::win32
