/*
 * Reads the first path out of a shell drop handle, or nothing when there is none.
 */
#include "browser/win32/dropped_files.h"

#include <string>

namespace pelorin::win32::pictures {

std::optional<std::filesystem::path> FirstDroppedPath(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of dropped files.
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return std::nullopt;
  // With no buffer, the answer is the name's length without its null, so the buffer gets one more
  // character and is then cut to the count copied.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
  name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
  if (name.empty()) return std::nullopt;
  return std::filesystem::path(name);
}

}  // namespace pelorin::win32::pictures
