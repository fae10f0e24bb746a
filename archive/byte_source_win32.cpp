/*
 * Opens files on Windows for positional reads through a read-only handle that others may still
 * read, write or delete, and turns each failure to open into an ArchiveError. Nothing is mapped,
 * so View keeps the base class's null answer and every caller copies bytes through ReadAt.
 */
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/long_path.h"
#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

// The common reasons a file does not open, as portable error codes; the Windows code otherwise.
std::error_code PortableCause(DWORD error) {
  // Not-found, access-denied and sharing or lock errors become generic codes that compare equal to
  // std::errc values; any other Windows error keeps its own number under the system category.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    default:
      return std::error_code(static_cast<int>(error), std::system_category());
  }
}

class FileByteSource final : public ByteSource {
 public:
  FileByteSource(HANDLE file, std::int64_t size) : file_(file), size_(size) {}
  ~FileByteSource() override { CloseHandle(file_); }
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  std::int64_t Size() const override { return size_; }
  // Each read carries its offset in an OVERLAPPED record, so no shared file position is used.
  bool ReadAt(std::int64_t offset, void* buffer, std::size_t size) const override {
    if (offset < 0 || offset > size_ || static_cast<std::int64_t>(size) > size_ - offset) {
      return false;
    }
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
      // ReadFile takes a DWORD count, so larger reads go in pieces of at most 0x40000000 bytes; a
      // read of three times that takes three calls.
      const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
      OVERLAPPED at{};
      // The 64-bit offset is split into OVERLAPPED's low and high halves: offset 0x100000010 gives
      // Offset 0x10 and OffsetHigh 1.
      at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
      DWORD got = 0;
      // A read that returns no bytes means the file now ends before the size taken at opening;
      // failing here keeps the loop from spinning.
      if (!ReadFile(file_, out, chunk, &got, &at) || got == 0) return false;
      out += got;
      offset += got;
      size -= got;
    }
    return true;
  }

 private:
  HANDLE file_;
  std::int64_t size_;
};

}  // namespace

// Windows reads with positional ReadFile calls and maps nothing, so no page stays resident.
std::shared_ptr<const ByteSource> OpenFileSource(const std::filesystem::path& path,
                                                 PageResidency /*residency*/) {
  // In the extended-length form, so that files deeper than MAX_PATH characters open too.
  std::error_code absolute_error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, absolute_error);
  // When the path cannot be made absolute, the path as given is turned into the extended form
  // instead.
  const std::wstring name = ExtendedLengthPath(absolute_error ? path.native() : absolute.native());
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    Failure failure;
    failure.kind = FailureKind::CannotOpen;
    failure.file = PathText(path);
    // Only the numeric Windows code is kept as the system's words.
    failure.system_words = "Windows error " + std::to_string(error);
    failure.cause = PortableCause(error);
    throw ArchiveError(std::move(failure));
  }
  LARGE_INTEGER size{};
  // A file whose size cannot be read, or any handle that is not a disk file, is refused; the
  // handle is closed before the throw.
  if (!GetFileSizeEx(file, &size) || GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Failure failure;
    failure.kind = FailureKind::NotRegularFile;
    failure.file = PathText(path);
    throw ArchiveError(std::move(failure));
  }
  return std::make_shared<FileByteSource>(file, static_cast<std::int64_t>(size.QuadPart));
}

}  // namespace pelorin::archive
