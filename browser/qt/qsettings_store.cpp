/*
 * Backs SettingsStore with QSettings under fixed organization and application names, converting
 * keys and values between UTF-8 and QString.
 */
#include "browser/qt/qsettings_store.h"

#include "browser/qt/qt_convert.h"

namespace pelorin::browser::qt {

QSettingsStore::QSettingsStore()
    : settings_(QStringLiteral("Pelorin"), QStringLiteral("pictures")) {}

std::optional<std::string> QSettingsStore::Read(std::string_view key) const {
  const QVariant value = settings_.value(Q(key));
  // A key never written reads as nothing, not as empty text.
  if (!value.isValid()) return std::nullopt;
  return Utf8(value.toString());
}

void QSettingsStore::Write(std::string_view key, std::string_view value) {
  settings_.setValue(Q(key), Q(value));
}

}  // namespace pelorin::browser::qt
