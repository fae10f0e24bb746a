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
  FileByteSource(int fd, std::int64_t size, PageResidency residency)
      : fd_(fd), size_(size), residency_(residency) {}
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
    if (map == nullptr) return nullptr;
    if (residency_ == PageResidency::Bounded) ForgetViewedPagesNowAndThen(map, size);
    return map + offset;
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
  // Pages of the map that were read stay in the process's resident set until it unmaps them, so
  // a browser scrolling through a 300 MB archive would hold all 300 MB. With bounded residency,
  // every few megabytes viewed the map's pages are let go: they stay in the system's file cache,
  // and a page read again (by any thread, even one reading right now) comes back from there
  // unchanged, since the map is read-only.
  void ForgetViewedPagesNowAndThen(const std::uint8_t* map, std::size_t size) const {
    const std::uint64_t before = viewed_since_release_.fetch_add(size);
    if (before + size < kReleaseEveryBytes) return;
    viewed_since_release_.store(0);
    ::madvise(const_cast<std::uint8_t*>(map), static_cast<std::size_t>(size_), MADV_DONTNEED);
  }

  static constexpr std::uint64_t kReleaseEveryBytes = std::uint64_t{8} << 20;

  bool Inside(std::int64_t offset, std::size_t size) const {
    return offset >= 0 && offset <= size_ && static_cast<std::int64_t>(size) <= size_ - offset;
  }

  int fd_;
  std::int64_t size_;
  PageResidency residency_;
  mutable std::once_flag map_once_;
  mutable std::atomic<const std::uint8_t*> map_{nullptr};
  mutable std::atomic<std::uint64_t> viewed_since_release_{0};
};

}  // namespace

std::shared_ptr<const ByteSource> OpenFileSource(const std::filesystem::path& path,
                                                 PageResidency residency) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Failure failure;
    failure.kind = FailureKind::CannotOpen;
    failure.file = PathText(path);
    failure.system_words = std::strerror(errno);
    failure.cause = std::error_code(errno, std::generic_category());
    throw ArchiveError(std::move(failure));
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    Failure failure;
    failure.kind = FailureKind::NotRegularFile;
    failure.file = PathText(path);
    throw ArchiveError(std::move(failure));
  }
  return std::make_shared<FileByteSource>(fd, static_cast<std::int64_t>(status.st_size), residency);
}

}  // namespace pelorin::archive
