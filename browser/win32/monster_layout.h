// Where the monster list goes in the window: under the archive list, in a left column made
// wider for it; and the line naming the monsters that wear the selected picture, under the grid.
#pragma once

#include <windows.h>

#include "browser/win32/pane_layout.h"

namespace pelorin::win32::pictures {

struct MonsterPlaces {
  RECT pane;     // the monster pane, under the archive list
  RECT wearers;  // "使用此外观的怪物：…", under the grid's slot count
  int dpi;       // the window's, which the pane lays itself out for
};

// Moves the archive list, the grid and the slot count of `layout` (device pixels at `dpi`) to
// make room; `line` is a line's height in device pixels.
MonsterPlaces MakeRoomForMonsters(PaneLayout& layout, int line, int dpi);

}  // namespace pelorin::win32::pictures
