// GBK <-> UTF-16 through glibc's iconv. The converters are opened once per thread and kept open
// for its life (on the program's one thread, for the program's life); each conversion starts
// from a reset state.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/text.h"
#include "app/text_planes.h"

namespace pelorin {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// How many input bytes an unconvertible character at the front of `rest` takes.
using SkipRule = std::size_t (*)(std::string_view rest);

std::size_t SkipOneByte(std::string_view) { return 1; }

// In UTF-16 without surrogate pairs every unconvertible character is one 16-bit unit.
std::size_t SkipOneUtf16Unit(std::string_view) { return 2; }

const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

// One converter from `from` to `to`, open from its first use to the end of its thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : to_(to), from_(from), cd_(iconv_open(to, from)) {
    if (cd_ == kNotOpen) openError_ = errno;
  }
  ~Converter() {
    if (cd_ != kNotOpen) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return cd_ != kNotOpen; }
  iconv_t Handle() const { return cd_; }
  // Why the converter could not be opened, in words.
  std::string Problem() const {
    if (IsOpen()) return {};
    return std::string("no converter from ") + from_ + " to " + to_ + " (" +
           std::strerror(openError_) + ")";
  }

 private:
  const char* to_;
  const char* from_;
  iconv_t cd_;
  int openError_ = 0;
};

struct Converters {
  Converter gbkToUtf16{kUtf16, "GBK"};
  Converter utf16ToGbk{"GBK", kUtf16};
  Converter utf8ToUtf16{kUtf16, "UTF-8"};
  Converter gbkToUtf8{"UTF-8", "GBK"};
};

Converters& ThreadConverters() {
  thread_local Converters converters;
  return converters;
}

// Converts with an open converter. Input that cannot be converted is skipped one character at a
// time, and `replacement` (already in the target encoding) stands for each. Without a converter
// (which the start-up check reports before any text is shown) nothing comes out.
std::string Convert(const Converter& converter, std::string_view input,
                    std::string_view replacement, SkipRule skip) {
  if (input.empty() || !converter.IsOpen()) return {};
  iconv_t cd = converter.Handle();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start after an earlier conversion
  std::string output;
  output.reserve(input.size() * 2 + 8);
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out);
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: the character at `in` cannot be converted (or is cut short).
    output.append(replacement);
    std::size_t skipped = std::min(skip(std::string_view(in, inLeft)), inLeft);
    in += skipped;
    inLeft -= skipped;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return output;
}

std::string Utf16Bytes(char16_t unit) {
  return std::string(reinterpret_cast<const char*>(&unit), sizeof unit);
}

std::u16string ToUtf16(const Converter& converter, std::string_view input) {
  std::string bytes = Convert(converter, input, Utf16Bytes(u'\uFFFD'), SkipOneByte);
  std::u16string result(bytes.size() / 2, u'\0');
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return result;
}

}  // namespace

std::string TextCodecProblem() {
  const Converters& converters = ThreadConverters();
  for (const Converter* converter : {&converters.gbkToUtf16, &converters.utf16ToGbk,
                                     &converters.utf8ToUtf16, &converters.gbkToUtf8}) {
    if (!converter->IsOpen()) return converter->Problem();
  }
  return {};
}

std::u16string GbkToUtf16(std::string_view gbk) {
  return ToUtf16(ThreadConverters().gbkToUtf16, gbk);
}

std::string GbkToUtf8(std::string_view gbk) {
  return Convert(ThreadConverters().gbkToUtf8, gbk, "\xEF\xBF\xBD", SkipOneByte);
}

GbkText Utf16ToGbk(std::u16string_view text) {
  const std::u16string utf16 = OnePlaceholderPerPair(text);
  std::string_view bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  return Convert(ThreadConverters().utf16ToGbk, bytes, "?", SkipOneUtf16Unit);
}

GbkText GbkFromUtf8(std::string_view utf8) {
  return Utf16ToGbk(ToUtf16(ThreadConverters().utf8ToUtf16, utf8));
}

}  // namespace pelorin
