// What the browser remembers between runs, over an abstract per-user settings store (QSettings
// on Linux, the registry under HKEY_CURRENT_USER on Windows).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelorin::browser {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Read(std::string_view key) const = 0;  // UTF-8 value
  virtual void Write(std::string_view key, std::string_view value) = 0;
};

struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct RememberedState {
  std::optional<std::filesystem::path> last_folder;  // a folder or a single archive file
  std::optional<WindowPlacement> placement;
  std::optional<std::string> table;  // a built-in table's name
  // The table file in use, which the built-in table gives way to; none for a built-in table.
  std::optional<std::filesystem::path> table_file;
};

// Values that are missing or malformed are left unset (a placement needs a positive size).
RememberedState LoadRememberedState(const SettingsStore& store);
// Writes the values that are set; a built-in table in use also forgets the table file.
void SaveRememberedState(SettingsStore& store, const RememberedState& state);

// Where the window opens: the command line's path, else the remembered one while it still
// exists, else nowhere (the window asks with the folder dialog).
std::optional<std::filesystem::path> StartPath(
    const std::optional<std::filesystem::path>& command_line, const RememberedState& remembered);

}  // namespace pelorin::browser
