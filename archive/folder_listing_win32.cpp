/*
 * Lists a folder with the Win32 find functions on an extended-length pattern and turns the usual
 * Win32 errors into portable conditions.
 */
#include <windows.h>

#include "archive/folder_listing.h"
#include "archive/long_path.h"

namespace pelorin::archive {
namespace {

// The usual reasons as the portable conditions the rest of the program reports.
std::error_code ListingError(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    default:
      // Other codes keep their Win32 number in the system category.
      return std::error_code(static_cast<int>(code), std::system_category());
  }
}

}  // namespace

std::vector<ListedFile> ListFolder(const std::filesystem::path& folder, std::error_code& error) {
  std::vector<ListedFile> files;
  error.clear();
  std::error_code absolute_error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, absolute_error);
  // Uses the path as given when it cannot be made absolute.
  std::wstring pattern = ExtendedLengthPath(absolute_error ? folder.native() : absolute.native());
  // A backslash is added only when the path lacks one, so the pattern always ends in \*.
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    error = ListingError(GetLastError());
    return files;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool regular =
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    // Paths join the folder as given, not its absolute or extended form, so callers see the paths
    // they passed.
    files.push_back({folder / std::wstring(name), regular});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

}  // namespace pelorin::archive
