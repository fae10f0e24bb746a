// A path as UTF-8 text, for messages.
#pragma once

#include <filesystem>
#include <string>

namespace pelorin::archive {

std::string PathText(const std::filesystem::path& path);

// The extension without its dot, in ASCII lower case ("WIL" -> "wil").
std::string LowerExtension(const std::filesystem::path& path);

// Compares two texts ignoring ASCII letter case.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace pelorin::archive
