// The console on POSIX systems: UTF-8 bytes as they are.
#include <unistd.h>

#include <cstdio>

#include "cli/platform.h"

namespace pelorin::cli {
namespace {

class PosixConsole : public Console {
 public:
  void Out(std::string_view utf8) override { Write(stdout, utf8); }
  void Err(std::string_view utf8) override { Write(stderr, utf8); }
  bool ErrIsTerminal() const override { return isatty(STDERR_FILENO) == 1; }

 private:
  static void Write(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
  }
};

}  // namespace

Console& StandardConsole() {
  static PosixConsole console;
  return console;
}

}  // namespace pelorin::cli
