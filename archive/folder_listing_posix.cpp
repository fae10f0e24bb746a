/*
 * Lists a folder through std::filesystem, returning each entry's path and whether it is a regular
 * file.
 */
#include "archive/folder_listing.h"

namespace pelorin::archive {

std::vector<ListedFile> ListFolder(const std::filesystem::path& folder, std::error_code& error) {
  std::vector<ListedFile> files;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return files;
  for (std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::error_code kind_error;
    files.push_back({it->path(), it->is_regular_file(kind_error)});
  }
  // Only a folder that cannot be opened reports an error; an entry whose type cannot be read is
  // just marked not regular.
  error.clear();  // a listing cut short keeps what it found
  return files;
}

}  // namespace pelorin::archive
