// File operations on POSIX systems: open(2) with O_EXCL for new files, fsync (started early
// with sync_file_range on Linux), rename(2), link(2) for a rename that replaces nothing,
// flock(2) on a lock file, and on Linux a write lease or /proc to see a file open elsewhere.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "server_tables/file_operations.h"

namespace pelorin::server_tables {
namespace {

std::string SystemError() { return std::strerror(errno); }

// Writes all of `bytes`; false with errno set when it cannot (a full disk sets ENOSPC).
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Flushes the folder that holds `file`, so that a new name or a rename in it reaches the disk.
void SyncFolderOf(const std::filesystem::path& file) {
  const int folder = open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

// Starts writing a file's data to the disk without waiting for it (a later fsync waits).
void StartWriting(int fd) {
#ifdef __linux__
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

// The lock file is removed before it is let go; a process that opened it meanwhile finds, once
// it holds its lock, that the name no longer leads to its file, and opens the name again.
class FlockedFile final : public HeldLock {
 public:
  FlockedFile(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  ~FlockedFile() override {
    unlink(file_.c_str());
    close(fd_);
  }
  FlockedFile(const FlockedFile&) = delete;
  FlockedFile& operator=(const FlockedFile&) = delete;

 private:
  int fd_;
  std::filesystem::path file_;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#ifdef __linux__
// Whether any process has the file `target` open, looking at every process's open files in
// /proc; none when some process cannot be looked into.
std::optional<bool> OpenInAnyProcess(const struct stat& target) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return std::nullopt;
  bool unseen = false;
  bool found = false;
  while (!found) {
    const dirent* process = readdir(processes);
    if (process == nullptr) break;
    if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
    const std::string folder = std::string("/proc/") + process->d_name + "/fd";
    DIR* descriptors = opendir(folder.c_str());
    if (descriptors == nullptr) {
      if (errno != ENOENT) unseen = true;  // a process that ended meanwhile holds nothing
      continue;
    }
    while (const dirent* descriptor = readdir(descriptors)) {
      if (descriptor->d_name[0] == '.') continue;
      struct stat info {};
      if (stat((folder + "/" + descriptor->d_name).c_str(), &info) == 0 && SameFile(info, target)) {
        found = true;
        break;
      }
    }
    closedir(descriptors);
  }
  closedir(processes);
  if (found) return true;
  if (unseen) return std::nullopt;
  return false;
}
#endif

class PosixFileOperations final : public FileOperations {
 public:
  std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                std::string& error) override {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = SystemError();
      return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      error = "not a regular file";
      close(fd);
      return std::nullopt;
    }
    // Read straight into a buffer of the file's size; a file that grows meanwhile is read on
    // to its end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = SystemError();
        close(fd);
        return std::nullopt;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    close(fd);
    return bytes;
  }

  std::optional<bool> Holds(const std::filesystem::path& file, BytePieces pieces,
                            std::string& error) override {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = SystemError();
      return std::nullopt;
    }
    const auto held = ChunksEqual(pieces, [&](std::span<std::uint8_t> buffer) {
      for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got >= 0) return std::optional<std::size_t>(static_cast<std::size_t>(got));
        if (errno != EINTR) return std::optional<std::size_t>();
      }
    });
    if (!held) error = SystemError();
    close(fd);
    return held;
  }

  bool Append(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
              std::string& error) override {
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const bool made = fd < 0 && errno == ENOENT;
    const int out = made ? open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : fd;
    if (out < 0) {
      error = SystemError();
      return false;
    }
    const bool done = WriteAll(out, bytes) && fsync(out) == 0;
    if (!done) error = SystemError();
    if (close(out) != 0 && done) {
      error = SystemError();
      return false;
    }
    if (done && made) SyncFolderOf(file);
    return done;
  }

  CreateResult CreateNew(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         Flush flush, std::string& error) override {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) return CreateResult::Exists;
      error = SystemError();
      return CreateResult::Failed;
    }
    if (!WriteAll(fd, bytes)) {
      error = SystemError();
      close(fd);
      unlink(file.c_str());
      return CreateResult::Failed;
    }
    if (flush == Flush::Started) StartWriting(fd);
    if ((flush == Flush::Now && fsync(fd) != 0) || close(fd) != 0) {
      error = SystemError();
      unlink(file.c_str());
      return CreateResult::Failed;
    }
    return CreateResult::Created;
  }

  bool FlushFile(const std::filesystem::path& file, std::string& error) override {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
      error = SystemError();
      if (fd >= 0) close(fd);
      return false;
    }
    close(fd);
    return true;
  }

  bool Replace(const std::filesystem::path& replacement, const std::filesystem::path& target,
               std::string& error) override {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
      // The new table takes the old one's permissions and, where allowed, its owner.
      chmod(replacement.c_str(), info.st_mode & 07777);
      if (geteuid() == 0) (void)!chown(replacement.c_str(), info.st_uid, info.st_gid);
    }
    if (rename(replacement.c_str(), target.c_str()) != 0) {
      error = SystemError();
      return false;
    }
    // The rename itself reaches the disk with the folder.
    SyncFolderOf(target);
    return true;
  }

  CreateResult RenameNew(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) override {
    // A second name for the file, then the first one taken away: link(2) never replaces.
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      SyncFolderOf(to);
      return CreateResult::Created;
    }
    if (errno == EEXIST) return CreateResult::Exists;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
      error = SystemError();
      return CreateResult::Failed;
    }
    // A file system without hard links: the lock keeps our own writers away, and a backup's
    // name is taken by no other program.
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0) return CreateResult::Exists;
    if (rename(from.c_str(), to.c_str()) != 0) {
      error = SystemError();
      return CreateResult::Failed;
    }
    SyncFolderOf(to);
    return CreateResult::Created;
  }

  LockResult Lock(const std::filesystem::path& file, std::chrono::milliseconds wait,
                  std::unique_ptr<HeldLock>& lock, std::string& error) override {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) {
        error = SystemError();
        return LockResult::Failed;
      }
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && SameFile(held, named)) {
          lock = std::make_unique<FlockedFile>(fd, file);
          return LockResult::Taken;
        }
        close(fd);  // removed by the holder before us: open the name again
        continue;
      }
      const int why = errno;
      close(fd);
      if (why != EWOULDBLOCK && why != EINTR) {
        errno = why;
        error = SystemError();
        return LockResult::Failed;
      }
      if (std::chrono::steady_clock::now() >= deadline) return LockResult::Busy;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Remove(const std::filesystem::path& file) override { unlink(file.c_str()); }

  std::optional<std::string> ReadOnlyReason(const std::filesystem::path& file) override {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return SystemError();
    // No write permission for anyone is a read-only table even for the superuser.
    if ((info.st_mode & 0222) == 0 || access(file.c_str(), W_OK) != 0) {
      return "the file cannot be written";
    }
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (access(folder.c_str(), W_OK) != 0) return "its folder cannot be written";
    return std::nullopt;
  }

  std::optional<bool> HeldOpenByAnother(const std::filesystem::path& file) override {
#ifdef __linux__
    struct stat target {};
    if (stat(file.c_str(), &target) != 0) return false;
    // A write lease is granted only while no one else has the file open; it needs the file's
    // owner (or the right to lease any file), and is given back at once.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EWOULDBLOCK ? std::optional<bool>(true) : std::nullopt;
    const int leased = fcntl(fd, F_SETLEASE, F_WRLCK);
    const int why = errno;
    if (leased == 0) fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
    if (leased == 0) return false;
    if (why == EAGAIN) return true;
    return OpenInAnyProcess(target);
#else
    (void)file;
    return std::nullopt;
#endif
  }
};

}  // namespace

FileOperations& SystemFileOperations() {
  static PosixFileOperations operations;
  return operations;
}

}  // namespace pelorin::server_tables
