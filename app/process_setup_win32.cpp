/*
 * Takes the program's path from its module file name, cuts it at the last backslash and makes that
 * folder current.
 */
#include <windows.h>

#include <iterator>
#include <string>

#include "app/process_setup.h"

namespace pelorin {

void SetCurrentDirectoryToProgramFolder() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  // A length equal to the buffer size means the path was truncated, so nothing changes.
  if (length == 0 || length >= std::size(path)) return;
  std::wstring folder(path, length);
  std::size_t last = folder.rfind(L'\\');
  if (last == std::wstring::npos) return;
  folder.resize(last);
  SetCurrentDirectoryW(folder.c_str());
}

}  // namespace pelorin
