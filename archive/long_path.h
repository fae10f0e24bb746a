// Windows paths of any length. Windows refuses paths of MAX_PATH (260) characters or more
// unless they are given in the extended-length form "\\?\C:\..." (or the process is marked
// long-path aware and the system allows it); that form is taken literally, so it must be
// absolute, with backslashes only and without "." or ".." parts.
#pragma once

#include <string>
#include <string_view>

namespace pelorin::archive {

// "C:\a\b" or "C:/a/./b" -> "\\?\C:\a\b"; "\\server\share\a" -> "\\?\UNC\server\share\a".
// A path already in that form (or a device path "\\.\...") comes back as it is; a relative
// one too, since only the caller knows what it is relative to.
std::wstring ExtendedLengthPath(std::wstring_view path);

}  // namespace pelorin::archive
