// pelorin-archive on Windows: the arguments arrive as UTF-16 (so that paths with Chinese
// characters survive whatever the code page) and are handed on as UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

std::string Utf8(const wchar_t* wide) {
  int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8(argv[i]));
  return pelorin::cli::RunTool(arguments, pelorin::cli::StandardConsole());
}
