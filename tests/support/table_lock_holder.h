// The write lock of a server table held the way another window or command at work on the table
// holds it, and let go from another thread once the test has seen what it waits for: so that a
// window's write, which blocks its own thread while it waits, can be watched waiting.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server_tables/file_operations.h"

namespace pelorin::browser::testing {

class TableLockHolder {
 public:
  // Takes the lock of `table` at once; taken() says whether it could.
  explicit TableLockHolder(const std::filesystem::path& table) {
    std::filesystem::path lock_file = table;
    lock_file += ".pelorin-lock";
    std::string error;
    taken_ = server_tables::SystemFileOperations().Lock(lock_file, std::chrono::milliseconds(0),
                                                       lock_, error) ==
             server_tables::LockResult::Taken;
  }
  ~TableLockHolder() { Join(); }
  TableLockHolder(const TableLockHolder&) = delete;
  TableLockHolder& operator=(const TableLockHolder&) = delete;

  bool taken() const { return taken_; }

  // Lets the lock go, from a thread of its own, once `seen` holds (it is asked every few
  // milliseconds on that thread) or after `most` at the latest.
  void ReleaseWhen(std::function<bool()> seen, std::chrono::milliseconds most) {
    thread_ = std::thread([this, seen = std::move(seen), most] {
      const auto give_up = std::chrono::steady_clock::now() + most;
      while (!seen() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      lock_.reset();
    });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::unique_ptr<server_tables::HeldLock> lock_;
  std::thread thread_;
  bool taken_ = false;
};

}  // namespace pelorin::browser::testing
