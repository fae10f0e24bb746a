// The file operations a write is made of, behind one interface: the system's own, or a test's
// that fails at a chosen step. Every path is a std::filesystem::path (wide on Windows).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server_tables/byte_pieces.h"

namespace pelorin::server_tables {

enum class CreateResult { Created, Exists, Failed };

// When a new file reaches the disk.
enum class Flush {
  Now,      // before CreateNew returns
  Started,  // on its way when CreateNew returns; FlushFile waits for it. Two large files
            // written this way one after the other reach the disk together, in less time than
            // one after the other.
};

// A lock file held by this process; let go (and the lock file removed) when destroyed, or by
// the system when the process ends, however it ends.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

enum class LockResult { Taken, Busy, Failed };

class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // The whole file; none with `error` set when it cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file,
                                                        std::string& error) = 0;
  // Whether `file` holds exactly `pieces`, one after another; none with `error` set when it
  // cannot be read. Reads a chunk at a time.
  virtual std::optional<bool> Holds(const std::filesystem::path& file, BytePieces pieces,
                                    std::string& error) = 0;
  // Makes a new file holding `bytes`, flushed to the disk as `flush` says; never replaces one
  // that exists.
  virtual CreateResult CreateNew(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> bytes, Flush flush,
                                 std::string& error) = 0;
  // Waits until `file`, made with Flush::Started, is on the disk; false with `error` set when
  // it cannot be flushed.
  virtual bool FlushFile(const std::filesystem::path& file, std::string& error) = 0;
  // Adds `bytes` to the end of `file` (made when missing), flushed to the disk with the
  // folder's entry of a new file; false with `error` set when it cannot. A failure may leave
  // part of `bytes` at the end.
  virtual bool Append(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                      std::string& error) = 0;
  // Puts `replacement` in the place of `target` in one step: at every moment a file of that
  // name is either the old one or the new one, and a stop at any point leaves one of the two
  // (the new file takes the target's permissions); false with `error` set when it cannot.
  virtual bool Replace(const std::filesystem::path& replacement,
                       const std::filesystem::path& target, std::string& error) = 0;
  // Gives `from` the name `to` when no file has that name (Exists when one has), flushed with
  // the folder.
  virtual CreateResult RenameNew(const std::filesystem::path& from, const std::filesystem::path& to,
                                 std::string& error) = 0;
  // Takes the lock file `file` (made when missing) for this process alone, waiting at most
  // `wait` while another process holds it: Busy when it is still held then, Failed with
  // `error` set when it cannot be made. `lock` holds the lock when Taken.
  virtual LockResult Lock(const std::filesystem::path& file, std::chrono::milliseconds wait,
                          std::unique_ptr<HeldLock>& lock, std::string& error) = 0;
  // Removes a file the write made itself (a temporary file); quietly.
  virtual void Remove(const std::filesystem::path& file) = 0;
  // Why the file (or the folder it is in) cannot be written, or none.
  virtual std::optional<std::string> ReadOnlyReason(const std::filesystem::path& file) = 0;
  // Whether the file is held open by another process (or by another open of this one); none
  // where the system does not let this process see it (on Linux: a file of another user, where
  // processes of other users cannot be looked into).
  virtual std::optional<bool> HeldOpenByAnother(const std::filesystem::path& file) = 0;
};

// The system's file operations.
FileOperations& SystemFileOperations();

}  // namespace pelorin::server_tables
