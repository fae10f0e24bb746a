// Writing a file the user named (an exported picture) without losing what was there: the new
// bytes go to a file beside it first, a file already there is kept as "<name>.bak<ext>", and
// only then does the new file take the name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pelorin::browser {

// Where the earlier file goes: "Mon18_4320.png" -> "Mon18_4320.bak.png".
std::filesystem::path BackupPathFor(const std::filesystem::path& file);

// Writes the bytes as `file`; returns why it could not, in Chinese, naming the file. On a
// failure the file there before is unchanged.
std::optional<std::string> ReplaceFileKeepingBackup(const std::filesystem::path& file,
                                                    std::span<const std::uint8_t> bytes);

}  // namespace pelorin::browser
