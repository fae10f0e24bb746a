// Fonts by face name and pixel height. The Windows faces the layout names are looked for first;
// where they are missing, Debian's CJK faces stand in.
#pragma once

#include <QFont>
#include <QStringList>

#include "app/layout.h"

namespace pelorin::qt {

// The faces tried, in order, for a face named in the layout (the default GUI font included).
QStringList FontFamiliesFor(std::string_view face);
QFont FontFor(const FontSpec& wanted);
// The window's default GUI font: a CJK-capable face at 12 pixels.
QFont DefaultGuiFont();

}  // namespace pelorin::qt
