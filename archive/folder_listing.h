// The files of one folder, by the system's own listing. On Windows the folder is read in the
// extended-length form, so that folders deeper than MAX_PATH characters list too (the C
// runtime's directory reading stops at that length).
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

namespace pelorin::archive {

struct ListedFile {
  std::filesystem::path path;  // the folder as given, joined with the file's name
  bool regular = false;        // a plain file (not a folder or a device)
};

// Every entry but "." and ".."; empty with `error` set when the folder cannot be read.
std::vector<ListedFile> ListFolder(const std::filesystem::path& folder, std::error_code& error);

}  // namespace pelorin::archive
