// pelorin-archive on POSIX systems: the arguments are UTF-8 already.
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return pelorin::cli::RunTool(arguments, pelorin::cli::StandardConsole());
}
