#include "archive/bounded_inflate.h"

#include <zlib.h>

#include <limits>

namespace pelorin::archive {

InflateResult InflateBounded(const std::uint8_t* input, std::size_t input_size,
                             std::uint8_t* output, std::size_t capacity, DeflateWrapper wrapper) {
  constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
  if (input_size > kMaxChunk || capacity > kMaxChunk) return {InflateOutcome::Corrupt, 0};
  z_stream stream{};
  // Negative window bits: raw deflate data, with no header and no check value.
  const int window_bits = wrapper == DeflateWrapper::Raw ? -MAX_WBITS : MAX_WBITS;
  if (inflateInit2(&stream, window_bits) != Z_OK) return {InflateOutcome::Corrupt, 0};
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(input_size);
  // A one-byte scratch area when no output is expected, so zlib can still report progress.
  std::uint8_t scratch = 0;
  stream.next_out = capacity > 0 ? output : &scratch;
  stream.avail_out = capacity > 0 ? static_cast<uInt>(capacity) : 0;
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t produced = capacity - stream.avail_out;
  const bool output_full = stream.avail_out == 0;
  const bool input_left = stream.avail_in > 0;
  inflateEnd(&stream);
  switch (status) {
    case Z_STREAM_END: return {InflateOutcome::Complete, produced};
    case Z_BUF_ERROR:
    case Z_OK:
      if (output_full && (input_left || produced == capacity)) {
        return {InflateOutcome::LongerThanExpected, produced};
      }
      return {InflateOutcome::EndsEarly, produced};
    default: return {InflateOutcome::Corrupt, produced};
  }
}

}  // namespace pelorin::archive
