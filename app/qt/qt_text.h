// The program's GBK texts as Qt strings and back, through the one GBK boundary.
#pragma once

#include <QString>

#include "app/text.h"

namespace pelorin::qt {

inline QString FromGbk(std::string_view gbk) { return QString::fromStdU16String(GbkToUtf16(gbk)); }

inline GbkText ToGbk(const QString& text) { return Utf16ToGbk(text.toStdU16String()); }

inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A line break inside a program text is CR LF; Qt breaks lines at LF alone.
inline QString WithQtLineBreaks(QString text) { return text.replace(QLatin1String("\r\n"), "\n"); }

}  // namespace pelorin::qt
