// zlib inflation into a buffer of fixed size: never more output than the caller expects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin::archive {

enum class InflateOutcome {
  Complete,            // the stream ended within the buffer
  LongerThanExpected,  // the buffer filled before the stream ended
  EndsEarly,           // the input ran out before the stream ended
  Corrupt,             // not a valid zlib stream
};

struct InflateResult {
  InflateOutcome outcome = InflateOutcome::Corrupt;
  std::size_t produced = 0;
};

InflateResult InflateBounded(const std::uint8_t* input, std::size_t input_size,
                             std::uint8_t* output, std::size_t capacity);

}  // namespace pelorin::archive
