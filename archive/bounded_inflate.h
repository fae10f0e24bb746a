// Inflation into a buffer of fixed size: never more output than the caller expects. Streams
// come with zlib's 2-byte header and Adler-32 check, or as raw deflate data without either.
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

enum class DeflateWrapper { Zlib, Raw };

InflateResult InflateBounded(const std::uint8_t* input, std::size_t input_size,
                             std::uint8_t* output, std::size_t capacity,
                             DeflateWrapper wrapper = DeflateWrapper::Zlib);

}  // namespace pelorin::archive
