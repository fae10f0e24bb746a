// The file operations a write is made of, behind one interface: the system's own, or a test's
// that fails at a chosen step. Every path is a std::filesystem::path (wide on Windows).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "monsters/byte_pieces.h"

namespace pelorin::monsters {

enum class CreateResult { Created, Exists, Failed };

// When a new file reaches the disk.
enum class Flush {
  Now,      // before CreateNew returns
  Started,  // on its way when CreateNew returns; FlushFile waits for it. Two large files
            // written this way one after the other reach the disk together, in less time than
            // one after the other.
};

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
  // Puts `replacement` in the place of `target` in one step (the target keeps its
  // permissions); false with `error` set when it cannot.
  virtual bool Replace(const std::filesystem::path& replacement,
                       const std::filesystem::path& target, std::string& error) = 0;
  // Removes a file the write made itself (a temporary file); quietly.
  virtual void Remove(const std::filesystem::path& file) = 0;
  // Why the file (or the folder it is in) cannot be written, or none.
  virtual std::optional<std::string> ReadOnlyReason(const std::filesystem::path& file) = 0;
  // Whether another process holds the file open so that it cannot be opened alone (Windows);
  // always false where the system cannot tell (POSIX).
  virtual bool HeldOpenByAnother(const std::filesystem::path& file) = 0;
};

// The system's file operations.
FileOperations& SystemFileOperations();

// Whether this system can see a file held open by another process (HeldOpenByAnother). Where
// it cannot, the database engine's lock files beside a table only give a warning.
bool CanSeeOpenFiles();

}  // namespace pelorin::monsters
