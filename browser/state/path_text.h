// Paths as UTF-8 text, the one way the browser's texts and settings hold them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelorin::browser {

std::string PathToUtf8(const std::filesystem::path& path);
std::filesystem::path PathFromUtf8(std::string_view utf8);

}  // namespace pelorin::browser
