// Positional reads from a file or a block of memory. Every read names its own offset, so
// several threads may read one source at once; nothing keeps a shared file position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "archive/archive.h"

namespace pelorin::archive {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::int64_t Size() const = 0;
  // Reads exactly `size` bytes at `offset`; false when they are not all there.
  virtual bool ReadAt(std::int64_t offset, void* buffer, std::size_t size) const = 0;

  // The bytes at `offset` in place, when the source holds them in memory (a memory map);
  // null when they must be read, or when they are not all there.
  virtual const std::uint8_t* View(std::int64_t offset, std::size_t size) const;

  // Reads `size` bytes at `offset`, or fewer when the source ends first.
  std::vector<std::uint8_t> ReadUpTo(std::int64_t offset, std::int64_t size) const;
};

// Opens a file for positional reads (wide-character APIs on Windows; a read-only memory map
// where the platform gives one, else pread). Throws ArchiveError
// naming the file when it cannot be opened.
std::shared_ptr<const ByteSource> OpenFileSource(
    const std::filesystem::path& path, PageResidency residency = PageResidency::KeepRead);

// A source over bytes held in memory (fuzzers and tests).
std::shared_ptr<const ByteSource> MemorySource(std::vector<std::uint8_t> bytes);

}  // namespace pelorin::archive
