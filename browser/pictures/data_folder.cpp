#include "browser/pictures/data_folder.h"

#include <system_error>

#include "archive/path_text.h"

namespace pelorin::browser {

// Scans the folder's own entries once; an error while listing ends the search with none, and when
// several entries match, the first the iterator yields wins.
std::optional<std::filesystem::path> DataFolderBelow(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind_error;
    if (archive::EqualsIgnoringCase(archive::PathText(it->path().filename()), "data") &&
        it->is_directory(kind_error)) {
      return it->path();
    }
  }
  return std::nullopt;
}

}  // namespace pelorin::browser
