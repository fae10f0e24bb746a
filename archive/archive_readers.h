// The readers of each format over byte sources, so tests and fuzzers can hand them bytes
// held in memory. OpenArchive picks one from the file names.
#pragma once

#include <filesystem>
#include <memory>

#include "archive/archive.h"
#include "archive/byte_source.h"

namespace pelorin::archive {

struct ArchiveSources {
  std::shared_ptr<const ByteSource> pictures;
  std::shared_ptr<const ByteSource> index;  // null when the index file is missing
  std::filesystem::path picture_path;
  std::filesystem::path index_path;
};

// Each throws ArchiveError naming the file when it is not an archive of its kind.
std::unique_ptr<Archive> OpenWil(const ArchiveSources& sources);
std::unique_ptr<Archive> OpenWzl(const ArchiveSources& sources);
std::unique_ptr<Archive> OpenWis(const ArchiveSources& sources);

}  // namespace pelorin::archive
