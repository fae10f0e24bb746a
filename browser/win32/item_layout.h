// Where the item view's parts go: the 怪物/物品 switch on top of the left column, and under the
// grid, in the item view, the strip with the selected Looks in the three item archives (a small
// picture and its caption each) over the line naming the items that use it.
#pragma once

#include <windows.h>

#include <array>

#include "browser/win32/monster_layout.h"
#include "browser/win32/pane_layout.h"

namespace pelorin::win32::pictures {

struct SubjectSwitchPlaces {
  RECT monsters, items;
};

// Puts the switch at the top of the left column (as wide as the column is at the time), moving
// the archives' heading and list down; `line` is a line's height in device pixels at `dpi`.
SubjectSwitchPlaces MakeRoomForSubjectSwitch(PaneLayout& layout, int line, int dpi);

// The item view's room, made after MakeRoomForMonsters: the left column (the archives and the
// pane in `places`) grows wider for the item list's five columns, as far as the grid keeps room
// for the strip's three boxes, and the strip takes the place
// of the wearers' line, whose bottom it keeps, the grid and the slot count moving up and right.
// Returns the strip's rectangle.
RECT MakeRoomForItems(PaneLayout& layout, MonsterPlaces& places, int line, int dpi);

// The parts of the strip, one column per archive in kItemArchives' order.
struct ItemStripParts {
  std::array<RECT, 3> pictures;  // square boxes, centred in their column (smaller if it is)
  std::array<RECT, 3> captions;  // under each box, two lines
  RECT users;                    // the items' line across the bottom
};
// `strip` in the strip's own client coordinates.
ItemStripParts LayOutItemStrip(const RECT& strip, int line, int dpi);

// The side of a box of the strip where the column has room, in device pixels.
int ItemStripBoxSide(int dpi);

}  // namespace pelorin::win32::pictures
