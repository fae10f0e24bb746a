// The browser's remembered state in the registry: one string value per setting under
// HKEY_CURRENT_USER\Software\Pelorin\Pictures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "browser/state/remembered_state.h"

namespace pelorin::win32::pictures {

inline constexpr wchar_t kSettingsKey[] = L"Software\\Pelorin\\Pictures";

class RegistrySettings : public browser::SettingsStore {
 public:
  std::optional<std::string> Read(std::string_view key) const override;
  void Write(std::string_view key, std::string_view value) override;
};

}  // namespace pelorin::win32::pictures
