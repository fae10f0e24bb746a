/*
 * Helpers for the picture browser benchmarks. One times decoding without a window. The other tells
 * a benchmark when every visible cell of the first opened archive is in the model's cache.
 */
#include "bench/pictures/bench_support.h"

#include "archive/archive.h"
#include "browser/pictures/thumbnail.h"

namespace pelorin::bench {

std::size_t DecodeThumbnailsAlone(const std::filesystem::path& archive_file, std::int64_t count) {
  const auto archive = archive::OpenArchive(archive_file);
  std::size_t bytes = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    bytes += browser::MakeThumbnail(archive->Decode(i), browser::kThumbnailSide).rgba.size();
  }
  return bytes;
}

bool VisibleCellsDecoded(const browser::BrowserModel& model) {
  constexpr std::int64_t kFirstArchive = 1;  // the model numbers the archives it shows from 1
  const browser::IndexRange visible = model.visible_range();
  // A model with no visible cells yet, for example before any layout, counts as not decoded.
  if (visible.empty()) return false;
  for (std::int64_t i = visible.first; i < visible.end; ++i) {
    if (!model.cache().Contains({kFirstArchive, i})) return false;
  }
  return true;
}

}  // namespace pelorin::bench
