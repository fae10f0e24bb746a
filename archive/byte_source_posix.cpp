#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <cstring>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

// A file read with pread, or through a read-only memory map once something asks to view it.
class FileByteSource final : public ByteSource {
 public:
  FileByteSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}
  ~FileByteSource() override {
    if (const std::uint8_t* map = map_.load()) {
      ::munmap(const_cast<std::uint8_t*>(map), static_cast<std::size_t>(size_));
    }
    ::close(fd_);
  }
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  std::int64_t Size() const override { return size_; }

  // The map is made on the first view: opening an archive and reading a few small records
  // costs only a few reads, and a file read picture by picture in bulk is mapped once.
  const std::uint8_t* View(std::int64_t offset, std::size_t size) const override {
    if (!Inside(offset, size) || size_ == 0) return nullptr;
    std::call_once(map_once_, [this] {
      void* map = ::mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_SHARED, fd_, 0);
      if (map != MAP_FAILED) map_ = static_cast<const std::uint8_t*>(map);
    });
    const std::uint8_t* map = map_.load();
    return map ? map + offset : nullptr;
  }

  bool ReadAt(std::int64_t offset, void* buffer, std::size_t size) const override {
    if (!Inside(offset, size)) return false;
    if (const std::uint8_t* map = map_.load()) {
      if (size > 0) std::memcpy(buffer, map + offset, size);
      return true;
    }
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
      const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      out += got;
      offset += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  bool Inside(std::int64_t offset, std::size_t size) const {
    return offset >= 0 && offset <= size_ && static_cast<std::int64_t>(size) <= size_ - offset;
  }

  int fd_;
  std::int64_t size_;
  mutable std::once_flag map_once_;
  mutable std::atomic<const std::uint8_t*> map_{nullptr};
};

}  // namespace

std::shared_ptr<const ByteSource> OpenFileSource(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw ArchiveError(PathText(path) + ": cannot open (" + std::strerror(errno) + ")");
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw ArchiveError(PathText(path) + ": not a regular file");
  }
  return std::make_shared<FileByteSource>(fd, static_cast<std::int64_t>(status.st_size));
}

}  // namespace pelorin::archive
