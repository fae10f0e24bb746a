/*
 * Finds records laid end to end without an index. At each offset it asks the callback for the
 * possible record ends. It follows the end that starts the longest chain of further plausible
 * records, looking four records ahead.
 */
#include "archive/record_walk.h"

#include <algorithm>

namespace pelorin::archive {
namespace {

constexpr int kLookAhead = 4;

// How many plausible records follow one another from `at`, looking `depth` records ahead.
int ChainLength(std::int64_t at, std::int64_t end, const RecordEnds& ends_of, int depth) {
  // Landing exactly on `end` scores the full remaining depth, so it ties with the longest possible
  // chain.
  if (at == end) return depth;
  if (depth == 0) return 0;
  int best = 0;
  for (std::int64_t next : ends_of(at)) {
    if (next > at && next <= end) best = std::max(best, 1 + ChainLength(next, end, ends_of, depth - 1));
    if (best == depth) break;
  }
  return best;
}

}  // namespace

std::vector<std::uint32_t> WalkRecords(std::int64_t first, std::int64_t end,
                                       const RecordEnds& ends_of) {
  std::vector<std::uint32_t> offsets;
  // Offsets are returned as uint32, so the walk never goes past 0xFFFFFFFF.
  end = std::min<std::int64_t>(end, 0xFFFFFFFFLL);
  std::int64_t at = first;
  while (at < end) {
    const std::vector<std::int64_t> candidates = ends_of(at);
    std::int64_t chosen = -1;
    int chosen_score = -1;
    for (std::int64_t next : candidates) {
      // A candidate must move forward and stay within `end`, so a zero-length or overrunning end
      // is never chosen.
      if (next <= at || next > end) continue;
      const int score = ChainLength(next, end, ends_of, kLookAhead);
      if (score > chosen_score) {
        chosen = next;
        chosen_score = score;
      }
    }
    if (chosen < 0) break;
    offsets.push_back(static_cast<std::uint32_t>(at));
    if (chosen_score == 0) break;  // nothing plausible follows: the last record
    at = chosen;
  }
  return offsets;
}

}  // namespace pelorin::archive
