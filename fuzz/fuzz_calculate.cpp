// The calculate command on any two box texts (the input split at its first two NUL bytes), run
// through the run time over a window layer without windows. An empty box gives the message box
// and changes nothing. Otherwise both input boxes end as "0", the result reads back to the text
// it shows, and for two plain integers of up to nine digits the result is
// (N - 1) x 10 + (P / 720 truncated toward zero), worked out in whole numbers. Any end of the
// process is a failure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/layout.h"
#include "app/runtime.h"
#include "calc/calculate.h"
#include "calc/number_text.h"
#include "support/fake_window_layer.h"

namespace {

using namespace pelorin;
using namespace pelorin::control;

struct Calculator {
  testing::FakeWindowLayer layer;
  std::optional<Runtime> runtime;
  Calculator() {
    runtime.emplace(layer, std::span(&StartWindowLayout(), 1), std::span<const NamedHandler>());
    runtime->LoadStartWindow(kStartWindow);
  }
};

[[noreturn]] void Fail(const char* what, const std::string& archive, const std::string& picture,
                       const std::string& result) {
  std::fprintf(stderr, "%s: \"%s\" and \"%s\" give \"%s\"\n", what, archive.c_str(),
               picture.c_str(), result.c_str());
  __builtin_trap();
}

// The value of a text of an optional minus sign and one to nine digits.
std::optional<long long> PlainInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Calculator calculator;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\0');
  const std::string archive(input.substr(0, first));
  std::string picture;
  if (first != std::string_view::npos) {
    const std::string_view rest = input.substr(first + 1);
    picture = std::string(rest.substr(0, rest.find('\0')));
  }

  testing::FakeWindowLayer& layer = calculator.layer;
  layer.texts = {{kEditBox1, archive}, {kEditBox2, picture}, {kEditBox3, "x"}};
  layer.messageBoxes.clear();
  layer.calls.clear();
  layer.reads.clear();
  try {
    OnCalculateClicked();
  } catch (const testing::ProcessExit& exit) {
    Fail("the process ended", archive, picture, std::to_string(exit.code));
  }
  const std::string& result = layer.texts[kEditBox3];

  if (archive.empty() || picture.empty()) {
    if (layer.messageBoxes.size() != 1) Fail("no message for an empty box", archive, picture, result);
    if (layer.texts[kEditBox1] != archive || layer.texts[kEditBox2] != picture || result != "x") {
      Fail("a box changed after the message", archive, picture, result);
    }
    return 0;
  }
  if (!layer.messageBoxes.empty()) Fail("a message for filled boxes", archive, picture, result);
  if (layer.texts[kEditBox1] != "0" || layer.texts[kEditBox2] != "0") {
    Fail("the input boxes were not reset", archive, picture, result);
  }
  if (result.empty() || NumberToText(TextToNumber(result)) != result) {
    Fail("the result does not read back", archive, picture, result);
  }
  const std::optional<long long> n = PlainInteger(archive);
  const std::optional<long long> p = PlainInteger(picture);
  if (n && p && result != std::to_string((*n - 1) * 10 + *p / 720)) {
    Fail("wrong appearance code", archive, picture, result);
  }
  return 0;
}
