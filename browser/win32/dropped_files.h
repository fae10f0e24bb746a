// What a drop on the window carries: files dragged from Explorer arrive as a shell drop handle.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>

namespace pelorin::win32::pictures {

// The first file or folder of `drop` (the window opens one at a time), or nothing when the drop
// holds none. The handle stays the caller's to finish.
std::optional<std::filesystem::path> FirstDroppedPath(HDROP drop);

}  // namespace pelorin::win32::pictures
