// How long the grid's first paint may wait for the thumbnails of the cells it shows. The window
// starts decoding them while it is being shown, and they are usually in before the grid is
// painted; when they are not, the first paint waits this long at most, so that the window draws
// its first frame with them rather than a frame later. A large or slow archive never holds the
// window back longer than this: its cells are drawn as their thumbnails arrive.
#pragma once

#include <chrono>

namespace pelorin::browser {

inline constexpr std::chrono::milliseconds kFirstPaintWait{8};

}  // namespace pelorin::browser
