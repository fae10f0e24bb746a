// What the write tests of both tables share: the system's file operations failing, corrupting
// or stopping where a test asks, a write stopped before each of its file operations in turn,
// and what a stopped or refused write may leave.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/path_text.h"
#include "monster_fixture.h"
#include "server_tables/file_operations.h"
#include "server_tables/server_table.h"

namespace pelorin::server_tables::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

inline const Clock::time_point kNoon = Clock::from_time_t(1797163200);  // 2026-12-13 12:00:00 UTC

// What a test throws to stop a write before one of its file operations, as a kill would: no
// code of the write's own runs after it (its refusals' clean-up included); only what the
// system does for a process that ends (locks let go, SQLite's transaction rolled back).
struct Stopped {};

// The system's file operations, failing, corrupting or stopping where a test asks: the
// creation, flush, read or renaming of a file whose name holds a text, a replace, or any
// operation by its number.
class FailingFiles : public FileOperations {
 public:
  std::string fail_create;             // a file whose name holds this cannot be made or added to
  std::string fail_read;               // ... cannot be read
  std::string corrupt_read;            // ... reads back with one byte changed
  std::string fail_flush;              // ... cannot be flushed to the disk
  std::string fail_rename;             // ... cannot be given a new name
  std::function<void()> before_flush;  // runs once, as the new files are about to be flushed
  bool fail_replace = false;           // the new table cannot take the old one's place
  // Runs before every operation with its number, from 0; throwing Stopped stops the write.
  std::function<void(int)> before_operation;
  int operations = 0;
  int table_replaced_at = -1;  // the number of the operation that put a new table in place
  std::chrono::milliseconds lock_wait{200};

  // Stops the write before operation `number`.
  void StopBefore(int number) {
    before_operation = [number](int now) {
      if (now == number) throw Stopped{};
    };
  }

  std::optional<Bytes> Read(const fs::path& file, std::string& error) override {
    Step();
    return ReadNow(file, error);
  }
  std::optional<bool> Holds(const fs::path& file, BytePieces pieces, std::string& error) override {
    Step();
    if (!Matches(file, fail_read) && !Matches(file, corrupt_read)) {
      return system_.Holds(file, pieces, error);
    }
    const auto bytes = ReadNow(file, error);
    if (!bytes) return std::nullopt;
    bool given = false;
    return ChunksEqual(pieces, [&](std::span<std::uint8_t> buffer) {
      // The whole file in one chunk (the tests' tables are small).
      const std::size_t size = given ? 0 : bytes->size();
      EXPECT_LE(size, buffer.size());
      std::copy_n(bytes->begin(), std::min(size, buffer.size()), buffer.begin());
      given = true;
      return std::optional<std::size_t>(std::min(size, buffer.size()));
    });
  }
  CreateResult CreateNew(const fs::path& file, std::span<const std::uint8_t> bytes, Flush flush,
                         std::string& error) override {
    Step();
    if (Matches(file, fail_create)) {
      error = "injected write failure";
      return CreateResult::Failed;
    }
    return system_.CreateNew(file, bytes, flush, error);
  }
  bool FlushFile(const fs::path& file, std::string& error) override {
    Step();
    if (before_flush) std::exchange(before_flush, nullptr)();
    if (Matches(file, fail_flush)) {
      error = "injected flush failure";
      return false;
    }
    return system_.FlushFile(file, error);
  }
  bool Append(const fs::path& file, std::span<const std::uint8_t> bytes,
              std::string& error) override {
    Step();
    if (Matches(file, fail_create)) {
      error = "injected write failure";
      return false;
    }
    return system_.Append(file, bytes, error);
  }
  bool Replace(const fs::path& replacement, const fs::path& target, std::string& error) override {
    Step();
    if (Matches(replacement, ".pelorin-new")) table_replaced_at = operations - 1;
    if (fail_replace && Matches(replacement, ".pelorin-new")) {
      error = "injected replace failure";
      return false;
    }
    return system_.Replace(replacement, target, error);
  }
  CreateResult RenameNew(const fs::path& from, const fs::path& to, std::string& error) override {
    Step();
    if (Matches(to, fail_rename)) {
      error = "injected rename failure";
      return CreateResult::Failed;
    }
    return system_.RenameNew(from, to, error);
  }
  LockResult Lock(const fs::path& file, std::chrono::milliseconds wait,
                  std::unique_ptr<HeldLock>& lock, std::string& error) override {
    Step();
    return system_.Lock(file, std::min(wait, lock_wait), lock, error);
  }
  void Remove(const fs::path& file) override {
    Step();
    system_.Remove(file);
  }
  std::optional<std::string> ReadOnlyReason(const fs::path& file) override {
    Step();
    return system_.ReadOnlyReason(file);
  }
  std::optional<bool> HeldOpenByAnother(const fs::path& file) override {
    Step();
    return system_.HeldOpenByAnother(file);
  }

 private:
  void Step() {
    const int number = operations++;
    if (before_operation) before_operation(number);
  }
  std::optional<Bytes> ReadNow(const fs::path& file, std::string& error) {
    if (Matches(file, fail_read)) {
      error = "injected read failure";
      return std::nullopt;
    }
    auto bytes = system_.Read(file, error);
    if (bytes && Matches(file, corrupt_read) && !bytes->empty()) (*bytes)[bytes->size() / 2] ^= 1;
    return bytes;
  }
  static bool Matches(const fs::path& file, const std::string& text) {
    return !text.empty() && archive::PathText(file.filename()).find(text) != std::string::npos;
  }
  FileOperations& system_ = SystemFileOperations();
};

inline RefusalKind KindOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TableRefused& refused) {
    return refused.refusal().kind;
  }
  ADD_FAILURE() << "not refused";
  return RefusalKind::Damaged;
}

inline std::vector<std::string> JournalLines(const fs::path& table) {
  const Bytes bytes = ReadBytes(JournalPath(table));
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line[0] != '#') lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  return lines;
}

// Stops `act` before its file operation 0, 1, 2, ... in turn, each time from `reset`'s fresh
// start, until it runs to its end; `check` looks at what each stop left.
inline void AtEveryStop(const std::function<void()>& reset,
                        const std::function<void(FailingFiles&)>& act,
                        const std::function<void()>& check) {
  for (int stop = 0; stop < 500; ++stop) {
    SCOPED_TRACE("stopped before file operation " + std::to_string(stop));
    reset();
    FailingFiles files;
    files.StopBefore(stop);
    bool stopped = false;
    try {
      act(files);
    } catch (const Stopped&) {
      stopped = true;
    }
    check();
    if (!stopped) return;
  }
  ADD_FAILURE() << "the write never ran to its end";
}

// No temporary file of a write is left beside the table, and every file named like a backup
// holds one of `tables` whole.
inline void ExpectOnlyWholeBackups(const fs::path& folder, const std::vector<Bytes>& tables) {
  for (const std::string& name : FileNames(folder)) {
    for (const char* temporary : {".pelorin-new", ".pelorin-backup", ".pelorin-lock"}) {
      EXPECT_EQ(name.find(temporary), std::string::npos) << name;
    }
    EXPECT_FALSE(name.ends_with(".new")) << name;
    if (name.ends_with(".bak")) {
      const Bytes backup = ReadBytes(folder / name);
      EXPECT_NE(std::find(tables.begin(), tables.end(), backup), tables.end()) << name;
    }
  }
}

inline void RemoveAllBut(const fs::path& folder, const std::string& kept) {
  for (const std::string& name : FileNames(folder)) {
    if (name != kept) fs::remove(folder / name);
  }
}

}  // namespace pelorin::server_tables::testing
