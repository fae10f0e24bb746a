// Where the monster table comes from: the command line
// ("pelorin-pictures DATA_FOLDER --monsters TABLE"), a file dropped on the window, or the table
// remembered from the last run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/state/remembered_state.h"

namespace pelorin::browser {

struct PicturesCommandLine {
  std::optional<std::filesystem::path> pictures;       // a Data folder or an archive file
  std::optional<std::filesystem::path> monster_table;  // after --monsters
  std::optional<std::filesystem::path> item_table;     // after --items: starts in the item view
  std::optional<std::string> problem;                  // in Chinese, for the window to show
  bool wants_help = false;                             // --help or -h: the usage, no window
  bool wants_version = false;                          // --version: the version, no window
};

// The arguments after the program's name, UTF-8. "--monsters TABLE" and "--monsters=TABLE"
// (and the same with --items) may stand before or after the folder. A second folder and an option
// the program does not have are not opened, and the problem says so (the first problem met is
// kept).
PicturesCommandLine ParsePicturesCommandLine(const std::vector<std::string>& arguments);

// True when a dropped path is a monster table rather than pictures: a file that is not an
// archive by its name and whose first bytes are those of a database (SQLite, Paradox, or
// another kind that the table's refusal then names), or a file named like a database.
bool IsMonsterTableDrop(const std::filesystem::path& path);

// The table remembered from the last run, while its file still exists.
std::optional<std::filesystem::path> RememberedMonsterTable(const SettingsStore& store);
void RememberMonsterTable(SettingsStore& store, const std::filesystem::path& table);

// The item table remembered from the last run, while its file still exists.
std::optional<std::filesystem::path> RememberedItemTable(const SettingsStore& store);
void RememberItemTable(SettingsStore& store, const std::filesystem::path& table);

// The table opened at the start: the command line's, else the remembered one.
std::optional<std::filesystem::path> StartMonsterTable(
    const std::optional<std::filesystem::path>& command_line, const SettingsStore& store);

}  // namespace pelorin::browser
