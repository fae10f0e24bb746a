#include "app/qt/fonts.h"

#include "app/qt/qt_text.h"

namespace pelorin::qt {
namespace {

constexpr int kDefaultGuiPixelHeight = 12;
// Up to this height text is drawn crisp, one colour per pixel, as the bitmap faces of the layout
// draw it on Windows; larger text (the button's) stays smooth.
constexpr int kLargestCrispPixelHeight = 16;

void SetRendering(QFont& font) {
  if (font.pixelSize() <= kLargestCrispPixelHeight) {
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferBitmap));
    font.setHintingPreference(QFont::PreferFullHinting);
  } else {
    font.setStyleStrategy(QFont::PreferAntialias);
  }
}

const QStringList kSongTiFaces{"宋体",           "SimSun",         "NSimSun",
                               "AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Zen Hei"};
const QStringList kKaiTiFaces{"楷体_GB2312",   "KaiTi_GB2312",     "KaiTi", "楷体", "AR PL UKai CN",
                              "AR PL UKai TW", "WenQuanYi Zen Hei"};

}  // namespace

QStringList FontFamiliesFor(std::string_view face) {
  if (face.empty() || face == "宋体") return kSongTiFaces;
  if (face == "楷体_GB2312") return kKaiTiFaces;
  QStringList faces{FromUtf8(face)};
  faces += kSongTiFaces;
  return faces;
}

QFont FontFor(const FontSpec& wanted) {
  if (wanted.IsDefault()) return DefaultGuiFont();
  QFont font;
  font.setFamilies(FontFamiliesFor(wanted.face));
  font.setPixelSize(wanted.pixelHeight);
  font.setWeight(wanted.weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
  SetRendering(font);
  return font;
}

QFont DefaultGuiFont() {
  QFont font;
  font.setFamilies(kSongTiFaces);
  font.setPixelSize(kDefaultGuiPixelHeight);
  SetRendering(font);
  return font;
}

}  // namespace pelorin::qt
