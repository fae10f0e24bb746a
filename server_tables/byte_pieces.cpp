#include "server_tables/byte_pieces.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pelorin::server_tables {

std::optional<bool> ChunksEqual(BytePieces pieces, const ChunkReader& read_chunk) {
  std::array<std::uint8_t, 32 * 1024> buffer;
  std::size_t piece = 0;   // the piece that holds the next expected byte
  std::size_t offset = 0;  // and where in it
  const auto skip_finished = [&] {
    while (piece < pieces.size() && offset == pieces[piece].size()) {
      ++piece;
      offset = 0;
    }
  };
  for (;;) {
    const std::optional<std::size_t> got = read_chunk(buffer);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    std::span<const std::uint8_t> chunk(buffer.data(), *got);
    while (!chunk.empty()) {
      skip_finished();
      if (piece == pieces.size()) return false;  // the file is longer
      const std::size_t size = std::min(chunk.size(), pieces[piece].size() - offset);
      if (std::memcmp(chunk.data(), pieces[piece].data() + offset, size) != 0) return false;
      chunk = chunk.subspan(size);
      offset += size;
    }
  }
  skip_finished();
  return piece == pieces.size();  // false when the file is shorter
}

}  // namespace pelorin::server_tables
