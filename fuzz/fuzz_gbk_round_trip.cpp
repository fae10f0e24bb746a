// The GBK boundary on any bytes, read as GBK (first byte even) or as UTF-16 (first byte odd):
// every text the program produces in GBK reads back to the same characters and writes back to
// the same bytes, a character that GBK cannot hold becomes "?", and ASCII passes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/text.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view gbk) {
  std::fprintf(stderr, "%s:", what);
  for (unsigned char c : gbk) std::fprintf(stderr, " %02X", c);
  std::fprintf(stderr, "\n");
  __builtin_trap();
}

bool IsAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// GBK written by the program: it must read back and write back unchanged.
void CheckWrittenGbk(const pelorin::GbkText& gbk) {
  const std::u16string read = pelorin::GbkToUtf16(gbk);
  if (read.find(u'\uFFFD') != std::u16string::npos) Fail("written GBK reads as invalid", gbk);
  if (pelorin::Utf16ToGbk(read) != gbk) Fail("written GBK does not write back the same", gbk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    const std::u16string read = pelorin::GbkToUtf16(bytes);
    const pelorin::GbkText written = pelorin::Utf16ToGbk(read);
    CheckWrittenGbk(written);
    // Reading the written text gives the characters read, with "?" for each invalid sequence.
    std::u16string expected = read;
    for (char16_t& c : expected) {
      if (c == u'\uFFFD') c = u'?';
    }
    if (pelorin::GbkToUtf16(written) != expected) Fail("characters changed on the way", bytes);
    if (IsAscii(read) && read.size() == bytes.size() && written != bytes) {
      Fail("ASCII did not pass unchanged", bytes);
    }
  } else {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    const pelorin::GbkText written = pelorin::Utf16ToGbk(text);
    CheckWrittenGbk(written);
    const std::u16string read = pelorin::GbkToUtf16(written);
    // Each character is kept or becomes one "?"; a surrogate pair is one character.
    std::size_t r = 0;
    for (std::size_t t = 0; t < text.size(); ++t) {
      const bool pair = t + 1 < text.size() && text[t] >= 0xD800 && text[t] <= 0xDBFF &&
                        text[t + 1] >= 0xDC00 && text[t + 1] <= 0xDFFF;
      if (r >= read.size()) Fail("characters lost", written);
      if (read[r] != text[t] && read[r] != u'?') Fail("a character changed", written);
      if (read[r] == u'?' && text[t] < 0x80 && text[t] != u'?') Fail("ASCII changed", written);
      if (pair && read[r] == u'?') ++t;
      ++r;
    }
    if (r != read.size()) Fail("characters added", written);
  }
  return 0;
}
