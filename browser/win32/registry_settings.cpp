/*
 * Stores each setting as a REG_SZ value under kSettingsKey in HKEY_CURRENT_USER, converting
 * between the browser's UTF-8 and the registry's UTF-16.
 */
#include "browser/win32/registry_settings.h"

#include <windows.h>

#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {

std::optional<std::string> RegistrySettings::Read(std::string_view key) const {
  const std::wstring name = Wide(key);
  DWORD type = 0;
  DWORD bytes = 0;
  // This first call passes no buffer and only asks for the size in bytes; a missing value, or one
  // that is not a string, gives none.
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, &type, nullptr,
                   &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // One wide character more than the reported size leaves room for a terminator.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, &type,
                   value.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts at the first null, dropping the terminator.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return Utf8(value);
}

void RegistrySettings::Write(std::string_view key, std::string_view value) {
  HKEY settings = nullptr;
  // Creates the key on the first write; if that fails, the setting is not stored.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &settings, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::wstring name = Wide(key);
  const std::wstring text = Wide(value);
  RegSetValueExW(settings, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(settings);
}

}  // namespace pelorin::win32::pictures
