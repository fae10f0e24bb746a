// The remembered state kept per user with QSettings.
#pragma once

#include <QSettings>

#include "browser/state/remembered_state.h"

namespace pelorin::browser::qt {

class QSettingsStore : public SettingsStore {
 public:
  QSettingsStore();
  std::optional<std::string> Read(std::string_view key) const override;
  void Write(std::string_view key, std::string_view value) override;

 private:
  mutable QSettings settings_;
};

}  // namespace pelorin::browser::qt
