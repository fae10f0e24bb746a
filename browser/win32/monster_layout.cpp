#include "browser/win32/monster_layout.h"

#include <algorithm>

#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kGap = 6;
// The left column grows by this much to fit the monster list's four columns.
constexpr int kWider = 60;
// The archive list keeps this share of the column's height; the monsters get the rest.
constexpr int kArchivesPercent = 32;

}  // namespace

MonsterPlaces MakeRoomForMonsters(PaneLayout& layout, int line, int dpi) {
  const int wider = ScaleForDpi(kWider, dpi), gap = ScaleForDpi(kGap, dpi);
  MonsterPlaces places{};
  places.dpi = dpi;
  RECT& archives = layout.archive_list;
  archives.right += wider;
  layout.archives_heading.right += wider;
  const int column_top = static_cast<int>(layout.archives_heading.top);
  const int column_bottom = static_cast<int>(archives.bottom);
  const int archives_bottom =
      std::max(static_cast<int>(archives.top) + 3 * line,
               column_top + (column_bottom - column_top) * kArchivesPercent / 100);
  archives.bottom = archives_bottom;
  places.pane = RECT{archives.left, archives_bottom + gap, archives.right, column_bottom};

  layout.grid.left += wider;
  layout.slot_count.left += wider;
  // The wearers' line takes the slot count's place, which moves up a line.
  places.wearers = layout.slot_count;
  OffsetRect(&layout.slot_count, 0, -line);
  layout.grid.bottom -= line;
  return places;
}

}  // namespace pelorin::win32::pictures
