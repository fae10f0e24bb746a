// The Qt layer's one boundary between the model's UTF-8 texts and paths and Qt's strings.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "browser/state/path_text.h"

namespace pelorin::browser::qt {

inline QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

inline std::filesystem::path PathOf(const QString& text) { return PathFromUtf8(Utf8(text)); }

inline QString QPath(const std::filesystem::path& path) { return Q(PathToUtf8(path)); }

}  // namespace pelorin::browser::qt
