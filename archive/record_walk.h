// Finding pictures without an index: records laid end to end, walked from the first.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pelorin::archive {

// The possible ends of the record starting at an offset (padded and unpadded rows, say);
// empty when no plausible record starts there.
using RecordEnds = std::function<std::vector<std::int64_t>(std::int64_t)>;

// Walks from `first` to `end`. Where a record could end in several places, the walk takes
// the one followed by the longest chain of plausible records (reaching the end of the file
// exactly counts as the best), so pixel bytes that happen to look like a header mislead it
// rarely. Returns the offsets of the records found.
std::vector<std::uint32_t> WalkRecords(std::int64_t first, std::int64_t end,
                                       const RecordEnds& ends_of);

}  // namespace pelorin::archive
