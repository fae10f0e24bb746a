// Sets a code or undoes the last change, ending its own process abruptly (as a kill would:
// nothing of the program runs after it) just before file operation STOP of the write, counted
// from 0. The write-safety campaign runs it with STOP = 0, 1, 2, ... and checks the table after
// each stop with pelorin-archive.
//
//   monster_write_stopper set TABLE POSITION CODE STOP [pause]
//   monster_write_stopper undo TABLE STOP [pause]
//
// Exits 0 when the write ran to its end before operation STOP, 1 when it was refused (the
// refusal on standard error); a stopped process ends with exit code 86. With "pause" it does not
// end at STOP but prints "paused" and waits for a line on standard input, then writes on: a
// writer caught at that moment (holding the table's lock after STOP 1) for another to meet.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server_tables/file_operations.h"
#include "server_tables/server_table.h"

namespace {

namespace fs = std::filesystem;
using namespace pelorin::server_tables;

constexpr int kStoppedExitCode = 86;

[[noreturn]] void EndNow() {
  std::fflush(nullptr);
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), kStoppedExitCode);
#endif
  _exit(kStoppedExitCode);
}

class StoppingFiles final : public FileOperations {
 public:
  StoppingFiles(long stop, bool pause) : stop_(stop), pause_(pause) {}

  std::optional<std::vector<std::uint8_t>> Read(const fs::path& file, std::string& error) override {
    Step();
    return system_.Read(file, error);
  }
  std::optional<bool> Holds(const fs::path& file, BytePieces pieces, std::string& error) override {
    Step();
    return system_.Holds(file, pieces, error);
  }
  CreateResult CreateNew(const fs::path& file, std::span<const std::uint8_t> bytes, Flush flush,
                         std::string& error) override {
    Step();
    return system_.CreateNew(file, bytes, flush, error);
  }
  bool FlushFile(const fs::path& file, std::string& error) override {
    Step();
    return system_.FlushFile(file, error);
  }
  bool Append(const fs::path& file, std::span<const std::uint8_t> bytes,
              std::string& error) override {
    Step();
    return system_.Append(file, bytes, error);
  }
  bool Replace(const fs::path& replacement, const fs::path& target, std::string& error) override {
    Step();
    return system_.Replace(replacement, target, error);
  }
  CreateResult RenameNew(const fs::path& from, const fs::path& to, std::string& error) override {
    Step();
    return system_.RenameNew(from, to, error);
  }
  LockResult Lock(const fs::path& file, std::chrono::milliseconds wait,
                  std::unique_ptr<HeldLock>& lock, std::string& error) override {
    Step();
    return system_.Lock(file, wait, lock, error);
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
    if (count_++ != stop_) return;
    if (!pause_) EndNow();
    std::printf("paused\n");
    std::fflush(stdout);
    char line[16];
    (void)std::fgets(line, sizeof line, stdin);
  }
  long stop_;
  bool pause_;
  long count_ = 0;
  FileOperations& system_ = SystemFileOperations();
};

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  const bool pause = argc > 1 && std::string(argv[argc - 1]) == "pause";
  if (pause) --argc;
  if (!((verb == "set" && argc == 6) || (verb == "undo" && argc == 4))) {
    std::fprintf(stderr,
                 "usage: monster_write_stopper set TABLE POSITION CODE STOP [pause]\n"
                 "       monster_write_stopper undo TABLE STOP [pause]\n");
    return 2;
  }
  StoppingFiles files(std::strtol(argv[argc - 1], nullptr, 10), pause);
  try {
    if (verb == "set") {
      SetFieldValue(
          PathOf(argv[2]),
          {std::strtoll(argv[3], nullptr, 10), std::strtoll(argv[4], nullptr, 10), std::nullopt},
          files, std::chrono::system_clock::now());
    } else {
      UndoLastChange(PathOf(argv[2]), files, std::chrono::system_clock::now());
    }
  } catch (const TableRefused& refused) {
    std::fprintf(stderr, "%s\n", refused.what());
    return 1;
  }
  return 0;
}
