// The platform's file dialogs: choosing the folder to open, a code table file, a monster
// table and an item table.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

namespace pelorin::win32::pictures {

// The folder dialog (IFileDialog picking folders); none when the user cancels.
std::optional<std::filesystem::path> ChooseFolder(HWND owner);
// The open dialog for a code table file; none when the user cancels.
std::optional<std::filesystem::path> ChooseTableFile(HWND owner);
// The open dialog for one archive file (.wil, .wix, .wzl, .wzx, .wis).
std::optional<std::filesystem::path> ChooseArchiveFile(HWND owner);
// The save dialog for a PNG file, starting at `suggested` (its folder and name); it asks before
// replacing a file.
std::optional<std::filesystem::path> ChooseExportFile(HWND owner,
                                                      const std::filesystem::path& suggested);
// The open dialog for the server's monster table; none when the user cancels.
std::optional<std::filesystem::path> ChooseMonsterTableFile(HWND owner);
// The open dialog for the server's item table; none when the user cancels.
std::optional<std::filesystem::path> ChooseItemTableFile(HWND owner);

}  // namespace pelorin::win32::pictures
