/*
 * Fits the monster pane's layout to the item view and lays out the item strip.
 * MakeRoomForSubjectSwitch puts the two switch buttons at the top of the left column and pushes
 * the heading and the list down. MakeRoomForItems widens the left column at the grid's cost and
 * returns the strip at the bottom of the wearers' area. LayOutItemStrip splits that strip into
 * three boxes with captions and a line below them. All sizes are DPI-scaled pixels, with `line` as
 * one line of text.
 */
#include "browser/win32/item_layout.h"

#include <algorithm>

#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kGap = 6;
constexpr int kBoxSide = 44;
constexpr int kCaptionLines = 2;
// The left column grows by this much more than for the monsters.
constexpr int kWider = 50;

// The height of the strip's row of pictures with their captions.
int PicturesRowHeight(int line, int dpi) {
  // A scaled side of 44, a gap of 2 and a 16-pixel line give 44 + 2 + 32 = 78.
  return ItemStripBoxSide(dpi) + ScaleForDpi(2, dpi) + kCaptionLines * line;
}

}  // namespace

int ItemStripBoxSide(int dpi) { return ScaleForDpi(kBoxSide, dpi); }

SubjectSwitchPlaces MakeRoomForSubjectSwitch(PaneLayout& layout, int line, int dpi) {
  const int gap = ScaleForDpi(kGap, dpi);
  const int control = line + ScaleForDpi(10, dpi);
  const RECT column = layout.archives_heading;
  const int middle = (column.left + column.right) / 2;
  SubjectSwitchPlaces places{};
  places.monsters = RECT{column.left, column.top, middle - gap / 2, column.top + control};
  // The gap's odd pixel goes to the right of the middle: with a gap of 7, the first button ends 3
  // before the middle and the second starts 4 after it.
  places.items = RECT{middle + (gap - gap / 2), column.top, column.right, column.top + control};
  const int down = control + gap;
  OffsetRect(&layout.archives_heading, 0, down);
  layout.archive_list.top += down;
  // A list pushed down past its own bottom keeps at least one line of height.
  layout.archive_list.bottom = std::max(layout.archive_list.bottom, layout.archive_list.top + line);
  return places;
}

RECT MakeRoomForItems(PaneLayout& layout, MonsterPlaces& places, int line, int dpi) {
  const int gap = ScaleForDpi(kGap, dpi);
  // A narrow window keeps the grid wide enough for the strip's three boxes.
  const int grid_width = layout.grid.right - layout.grid.left;
  // The column widens by what the grid can spare beyond three boxes and two gaps, from 0 up to the
  // scaled kWider: a grid 200 wide with boxes of 44 and gaps of 6 spares 56, which is clamped to
  // 50.
  const int wider =
      std::clamp(grid_width - 3 * ItemStripBoxSide(dpi) - 2 * gap, 0, ScaleForDpi(kWider, dpi));
  for (RECT* widened : {&layout.archives_heading, &layout.archive_list, &places.pane}) {
    widened->right += wider;
  }
  for (RECT* narrowed : {&layout.grid, &layout.slot_count, &places.wearers}) {
    narrowed->left += wider;
  }
  const int height = PicturesRowHeight(line, dpi) + gap + line;
  RECT strip = places.wearers;
  strip.top = strip.bottom - height;
  // When the wearers' area is shorter than the strip, the strip reaches above it, and the slot
  // count and the grid's bottom move up by the difference, the grid never going below zero height.
  const int up = std::max(0, height - static_cast<int>(places.wearers.bottom - places.wearers.top));
  OffsetRect(&layout.slot_count, 0, -up);
  layout.grid.bottom = std::max(layout.grid.top, layout.grid.bottom - up);
  return strip;
}

ItemStripParts LayOutItemStrip(const RECT& strip, int line, int dpi) {
  const int gap = ScaleForDpi(kGap, dpi);
  const int side = ItemStripBoxSide(dpi);
  const int row = PicturesRowHeight(line, dpi);
  const int width = strip.right - strip.left;
  ItemStripParts parts{};
  for (std::size_t i = 0; i < 3; ++i) {
    // The thirds come from integer division of the running width, so together they cover it
    // exactly: a width of 200 splits at 66 and 133, and the first two thirds leave a gap on their
    // right.
    const int left = strip.left + width * static_cast<int>(i) / 3;
    const int right = strip.left + width * static_cast<int>(i + 1) / 3 - (i < 2 ? gap : 0);
    // Each box is the scaled side but no wider than its third, and it is centred in the third.
    const int box = std::min(side, right - left);
    const int box_left = (left + right - box) / 2;
    parts.pictures[i] = RECT{box_left, strip.top, box_left + box, strip.top + box};
    // The captions take the row's last two lines across the whole third.
    parts.captions[i] = RECT{left, strip.top + row - kCaptionLines * line, right, strip.top + row};
  }
  // The line below sits one gap under the row and spans the whole strip.
  parts.users = RECT{strip.left, strip.top + row + gap, strip.right, strip.top + row + gap + line};
  return parts;
}

}  // namespace pelorin::win32::pictures
