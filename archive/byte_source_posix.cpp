#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

class FileByteSource final : public ByteSource {
 public:
  FileByteSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}
  ~FileByteSource() override { ::close(fd_); }
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  std::int64_t Size() const override { return size_; }
  bool ReadAt(std::int64_t offset, void* buffer, std::size_t size) const override {
    if (offset < 0 || offset > size_ || static_cast<std::int64_t>(size) > size_ - offset) {
      return false;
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
  int fd_;
  std::int64_t size_;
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
