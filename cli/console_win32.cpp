// The console on Windows: Unicode to a console window (WriteConsoleW), UTF-8 bytes when the
// stream is redirected to a file or a pipe.
#include <windows.h>

#include <string>

#include "cli/platform.h"

namespace pelorin::cli {
namespace {

// Converts in two calls. The first call, with no buffer, returns the UTF-16 length, and the second
// fills a string of exactly that size. If the conversion fails, the length is 0 and the result is
// an empty string.
std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode only succeeds on a console handle, so a redirected file or pipe fails the test.
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void Write(DWORD which, std::string_view utf8) {
  HANDLE handle = GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || utf8.empty()) return;
  if (IsConsole(handle)) {
    std::wstring wide = Utf16(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // WriteFile may write fewer bytes than asked. The loop sends the rest and stops on an error or a
  // zero-byte write, so it cannot spin forever.
  while (!utf8.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    utf8.remove_prefix(written);
  }
}

class Win32Console : public Console {
 public:
  void Out(std::string_view utf8) override { Write(STD_OUTPUT_HANDLE, utf8); }
  void Err(std::string_view utf8) override { Write(STD_ERROR_HANDLE, utf8); }
  bool ErrIsTerminal() const override { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }
};

}  // namespace

Console& StandardConsole() {
  static Win32Console console;
  return console;
}

}  // namespace pelorin::cli
