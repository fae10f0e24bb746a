// File operations on Windows, through the wide-character APIs: CREATE_NEW for new files,
// FlushFileBuffers, MoveFileExW for a replace in one step, an exclusive open to see whether
// another process holds a file, and an exclusive open that deletes on close as a lock.
#include <windows.h>
// After windows.h:
#include <aclapi.h>

#include <algorithm>
#include <thread>

#include "server_tables/file_operations.h"

namespace pelorin::server_tables {
namespace {

// Builds "system text, Windows error N", with trailing newlines, spaces and full stops cut from
// the system text. When the system has no text for the code, it is just "Windows error N". The
// default argument reads GetLastError at the call, so a caller that has made other calls since the
// failure passes the code it saved.
std::string WindowsError(DWORD code = GetLastError()) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = "Windows error " + std::to_string(code);
  if (text != nullptr) {
    std::wstring wide(text);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                             wide.back() == L'.')) {
      wide.pop_back();
    }
    // The first call measures the UTF-8 size and the second fills it. A size of 0 leaves utf8
    // empty, so only the number is returned.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    if (!utf8.empty()) result = utf8 + ", " + result;
  }
  return result;
}

// Owns one HANDLE and closes it when destroyed. Close may be called early and leaves
// INVALID_HANDLE_VALUE, so the destructor then does nothing. Copying is deleted so that each
// handle is closed once.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Writes all of `bytes`; false with the system's last error set when it cannot.
bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a DWORD length, so each call is given at most 1 << 30 bytes; a 3 GiB span
    // takes at least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    DWORD put = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &put, nullptr)) return false;
    // A write that succeeds with zero bytes would loop forever, so it is reported as
    // ERROR_DISK_FULL for the caller's WindowsError().
    if (put == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += put;
  }
  return true;
}

// Opens a file to read it while others may read, write or rename it.
HANDLE OpenForReading(const std::filesystem::path& file, DWORD flags) {
  // Sharing read, write and delete keeps this open from stopping any other process from writing,
  // replacing or renaming the file meanwhile.
  return CreateFileW(file.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
}

// The same, waiting out a moment in which another writer of ours has the file open for itself
// alone (to see whether a server holds it); the last error is the open's.
HANDLE OpenForReadingPatiently(const std::filesystem::path& file, DWORD flags) {
  // Retries every 10 ms for at most 500 ms, and only on ERROR_SHARING_VIOLATION. Any other error,
  // or the time running out, returns the invalid handle at once.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    const HANDLE handle = OpenForReading(file, flags);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    const DWORD code = GetLastError();
    if (code != ERROR_SHARING_VIOLATION || std::chrono::steady_clock::now() >= until) {
      SetLastError(code);
      return handle;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The lock file, open for this process alone; the system deletes it when the handle closes,
// also when the process is ended.
class ExclusiveFile final : public HeldLock {
 public:
  // Takes over the handle Lock opened. Closing it deletes the file, through
  // FILE_FLAG_DELETE_ON_CLOSE, and lets the next Lock open it.
  explicit ExclusiveFile(HANDLE handle) : handle_(handle) {}
  ~ExclusiveFile() override { CloseHandle(handle_); }
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

 private:
  HANDLE handle_;
};

// Gives the new file the old one's attributes and access rules, as far as the system lets
// this process.
void TakeOver(const std::filesystem::path& target, const std::filesystem::path& replacement) {
  // Only the hidden, system, archive and not-indexed attributes are carried over; nothing is set
  // when the old file has none of them.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) SetFileAttributesW(replacement.c_str(), kept);
  }
  // `rules` points into `descriptor`, so the descriptor is freed only after SetNamedSecurityInfoW
  // has used it. A failure in either call is ignored, and the replacement keeps its own access
  // rules.
  PACL rules = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring target_name = target.wstring();
  if (GetNamedSecurityInfoW(target_name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &rules, nullptr, &descriptor) == ERROR_SUCCESS) {
    std::wstring replacement_name = replacement.wstring();
    SetNamedSecurityInfoW(replacement_name.data(), SE_FILE_OBJECT,
                          DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, rules, nullptr);
    LocalFree(descriptor);
  }
}

class Win32FileOperations final : public FileOperations {
 public:
  std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                std::string& error) override {
    // The patient open lets a read wait out another writer's brief exclusive open from
    // HeldOpenByAnother.
    Handle handle(OpenForReadingPatiently(file, FILE_ATTRIBUTE_NORMAL));
    if (!handle.valid()) {
      error = WindowsError();
      return std::nullopt;
    }
    LARGE_INTEGER size{};
    // FILE_TYPE_DISK turns away pipes and devices, which have no size to read up to.
    if (!GetFileSizeEx(handle.get(), &size) || GetFileType(handle.get()) != FILE_TYPE_DISK) {
      error = "not a regular file";
      return std::nullopt;
    }
    // Sized from the file's length at open, so a file that grows is read only up to that length.
    // One that shrinks stops at got == 0 and is cut to what was read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
      DWORD got = 0;
      if (!ReadFile(handle.get(), bytes.data() + done, chunk, &got, nullptr)) {
        error = WindowsError();
        return std::nullopt;
      }
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    return bytes;
  }

  std::optional<bool> Holds(const std::filesystem::path& file, BytePieces pieces,
                            std::string& error) override {
    // ReadFile reports 0 bytes at the end of the file, which ChunksEqual takes as the end.
    Handle handle(OpenForReading(file, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!handle.valid()) {
      error = WindowsError();
      return std::nullopt;
    }
    const auto held = ChunksEqual(pieces, [&](std::span<std::uint8_t> buffer) {
      DWORD got = 0;
      if (!ReadFile(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                    nullptr)) {
        return std::optional<std::size_t>();
      }
      return std::optional<std::size_t>(got);
    });
    // `error` is set only when a read failed (none); a true or false answer leaves it as it was.
    if (!held) error = WindowsError();
    return held;
  }

  bool Append(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
              std::string& error) override {
    // FILE_APPEND_DATA alone: every write goes to the end of the file.
    Handle handle(CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
      error = WindowsError();
      return false;
    }
    if (!WriteAll(handle.get(), bytes) || !FlushFileBuffers(handle.get())) {
      error = WindowsError();
      return false;
    }
    return true;
  }

  CreateResult CreateNew(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Flush flush, std::string& error) override {
    // Share mode 0 keeps every other open out while the file is written. CREATE_NEW fails with
    // ERROR_FILE_EXISTS rather than replacing a file.
    Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
      const DWORD code = GetLastError();
      if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CreateResult::Exists;
      error = WindowsError(code);
      return CreateResult::Failed;
    }
    // With Flush::Started nothing is flushed here; FlushFile does it later.
    if (!WriteAll(handle.get(), bytes) ||
        (flush == Flush::Now && !FlushFileBuffers(handle.get()))) {
      error = WindowsError();
      // Closed first: the handle shares nothing, so DeleteFileW would fail while it is still open.
      handle.Close();
      DeleteFileW(file.c_str());
      return CreateResult::Failed;
    }
    return CreateResult::Created;
  }

  bool FlushFile(const std::filesystem::path& file, std::string& error) override {
    // FlushFileBuffers needs write access, so the file is opened for writing though nothing is
    // written.
    Handle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid() || !FlushFileBuffers(handle.get())) {
      error = WindowsError();
      return false;
    }
    return true;
  }

  bool Replace(const std::filesystem::path& replacement, const std::filesystem::path& target,
               std::string& error) override {
    // One rename over the old file, written through: never the old file moved aside first.
    TakeOver(target, replacement);
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to the
    // disk.
    if (MoveFileExW(replacement.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    error = WindowsError();
    return false;
  }

  CreateResult RenameNew(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) override {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists, and that failure is
    // returned as Exists.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return CreateResult::Created;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return CreateResult::Exists;
    error = WindowsError(code);
    return CreateResult::Failed;
  }

  LockResult Lock(const std::filesystem::path& file, std::chrono::milliseconds wait,
                  std::unique_ptr<HeldLock>& lock, std::string& error) override {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      // Share mode 0 lets only one handle hold the lock file at a time. Other attempts fail until
      // it is closed, and closing it, also when the process is ended, deletes the file.
      const HANDLE handle =
          CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        lock = std::make_unique<ExclusiveFile>(handle);
        return LockResult::Taken;
      }
      const DWORD code = GetLastError();
      // Held open by another writer, or deleted by it and not yet gone.
      const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                        (code == ERROR_ACCESS_DENIED &&
                         GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES);
      // Any other error, for example a folder that cannot be written, is Failed at once without
      // waiting.
      if (!held) {
        error = WindowsError(code);
        return LockResult::Failed;
      }
      // Polls every 20 ms until the deadline. A wait of 0 tries once and then returns Busy.
      if (std::chrono::steady_clock::now() >= deadline) return LockResult::Busy;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Remove(const std::filesystem::path& file) override { DeleteFileW(file.c_str()); }

  // Only the read-only attribute is looked at; the folder's rights are not.
  std::optional<std::string> ReadOnlyReason(const std::filesystem::path& file) override {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return WindowsError();
    if (attributes & FILE_ATTRIBUTE_READONLY) return "the file is marked read-only";
    return std::nullopt;
  }

  std::optional<bool> HeldOpenByAnother(const std::filesystem::path& file) override {
    // Opening a file with no sharing at all fails while any other handle to it is open.
    Handle handle(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    // The open succeeded, so no other handle was open; this handle is closed again when the
    // function returns.
    if (handle.valid()) return false;
    const DWORD code = GetLastError();
    // Any other failure, such as a missing file, gives false.
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
  }
};

}  // namespace

// One Win32FileOperations is made on the first call and shared by every caller after it.
FileOperations& SystemFileOperations() {
  static Win32FileOperations operations;
  return operations;
}

}  // namespace pelorin::server_tables
