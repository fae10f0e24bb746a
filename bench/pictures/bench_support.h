// What both picture browser benchmarks (the Qt window and the Win32 window) share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "browser/model/browser_model.h"

namespace pelorin::bench {

// Opens the archive and makes the thumbnails of its first `count` slots one after another on
// this thread, as the window's workers would. Returns the bytes of thumbnail pixels made.
std::size_t DecodeThumbnailsAlone(const std::filesystem::path& archive, std::int64_t count);

// Whether every cell on screen has its thumbnail, in the first archive the window opened.
bool VisibleCellsDecoded(const browser::BrowserModel& model);

}  // namespace pelorin::bench
