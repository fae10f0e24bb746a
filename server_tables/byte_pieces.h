// Bytes given as pieces that follow one another (a table with one field changed is three:
// what comes before the field, the field, what comes after), compared with a file read a chunk
// at a time, so that no table-sized buffer is needed to check what a file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace pelorin::server_tables {

using BytePieces = std::span<const std::span<const std::uint8_t>>;

// Fills the front of the buffer it is given and says how many bytes it put there: 0 at the
// end of the file, none when it cannot read.
using ChunkReader = std::function<std::optional<std::size_t>(std::span<std::uint8_t>)>;

// Whether the chunks `read_chunk` gives, up to the end, are exactly `pieces` one after another;
// none when a read fails. Stops reading at the first difference.
std::optional<bool> ChunksEqual(BytePieces pieces, const ChunkReader& read_chunk);

}  // namespace pelorin::server_tables
