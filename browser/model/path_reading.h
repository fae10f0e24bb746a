// What opening a folder or an archive file reads from the disk, read apart from the model so
// that it can be read on another thread while the window is being built and shown: the folder's
// archives, and the first one that opens (or the archive file) opened, or the problem.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "browser/pictures/archive_list.h"

namespace pelorin::browser {

struct PathRead {
  std::filesystem::path path;              // as asked
  std::optional<std::string> problem;      // when it is neither a folder nor an archive
  std::filesystem::path opened;            // the folder listed (perhaps a Data folder below
                                           // the one asked), or the archive file
  std::vector<ArchiveListEntry> archives;  // as listed, before any was opened
  std::shared_ptr<const archive::Archive> archive;  // the first that opened, if any
  std::optional<std::size_t> row;                   // its row
  // Rows listed as readable that could not be opened after all, tried before `row`.
  std::vector<std::pair<std::size_t, archive::Failure>> refused;
};

// Lists a folder's archives of the set (or those of the Data folder below one without them)
// and opens the first readable one, or opens one archive file. Touches no model; safe on any
// thread.
PathRead ReadPath(const std::filesystem::path& path, ArchiveSet set = ArchiveSet::Monsters);

}  // namespace pelorin::browser
