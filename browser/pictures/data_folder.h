// A client's root folder holds its pictures in a folder named Data below it.
#pragma once

#include <filesystem>
#include <optional>

namespace pelorin::browser {

// The folder named "Data" (in any letter case) directly below `folder`; none when there is none.
std::optional<std::filesystem::path> DataFolderBelow(const std::filesystem::path& folder);

}  // namespace pelorin::browser
