/*
 * Checks the grid's pure navigation functions with tables of named cases: MoveSelection turns a
 * key into the next selected cell, VisibleCells turns a scroll position into the half-open range
 * of cells on screen, and TopAfterRelayout picks the new scroll top after the column count or view
 * height changes. Each case's name is streamed into its failure message, so a failing row says
 * which rule broke.
 */
#include <gtest/gtest.h>

#include <optional>

#include "browser/pictures/grid_navigation.h"

namespace pelorin::browser {
namespace {

using Key = NavigationKey;

// 95 cells, 10 to a row (the last row holds 90..94), 3 rows on screen.
constexpr GridShape kGrid{95, 10, 3};

// Every case here expects a cell; the empty-grid cases that yield no selection are in the next
// test.
TEST(GridSelection, KeysMoveOverTheGrid) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> from;
    Key key;
    std::int64_t to;
  };
  // With 3 rows on screen a page is 30 cells. For example, page down from 73 would reach 103, past
  // 94, so it lands on column 3 of the last row, 93; from 78, column 8 is missing there, so it
  // lands on 94.
  const Case cases[] = {
      {"nothing selected: first cell", std::nullopt, Key::Down, 0},
      {"nothing selected, End: last cell", std::nullopt, Key::End, 94},
      {"left", 15, Key::Left, 14},
      {"left wraps to the previous row's end", 20, Key::Left, 19},
      {"left stops at the first cell", 0, Key::Left, 0},
      {"right wraps to the next row", 19, Key::Right, 20},
      {"right stops at the last cell", 94, Key::Right, 94},
      {"up keeps the column", 25, Key::Up, 15},
      {"up stops on the first row", 5, Key::Up, 5},
      {"down keeps the column", 25, Key::Down, 35},
      {"down into a short last row keeps the column", 84, Key::Down, 94},
      {"down to a column the last row lacks: last cell", 87, Key::Down, 94},
      {"down stops on the last row", 92, Key::Down, 92},
      {"page down moves a page of rows", 5, Key::PageDown, 35},
      {"page down past the end: same column of the last row", 73, Key::PageDown, 93},
      {"page down past the end, column missing: last cell", 78, Key::PageDown, 94},
      {"page down on the last row stays", 94, Key::PageDown, 94},
      {"page up moves a page of rows", 47, Key::PageUp, 17},
      {"page up past the start: same column of the first row", 17, Key::PageUp, 7},
      {"home", 50, Key::Home, 0},
      {"end", 50, Key::End, 94},
      {"a selection past the end is clamped first", 500, Key::Left, 93},
  };
  // Each result is wrapped in an optional, so a nullopt from MoveSelection fails against the
  // expected cell.
  for (const Case& c : cases) {
    EXPECT_EQ(MoveSelection(c.from, c.key, kGrid), std::optional<std::int64_t>(c.to)) << c.name;
  }
}

TEST(GridSelection, EmptyGridSelectsNothingAndOddShapesStaySafe) {
  EXPECT_EQ(MoveSelection(std::nullopt, Key::Down, {0, 10, 3}), std::nullopt);
  // A stale selection on an empty grid is dropped rather than clamped.
  EXPECT_EQ(MoveSelection(4, Key::Right, {0, 10, 3}), std::nullopt);
  // Zero columns or rows behave as one.
  EXPECT_EQ(MoveSelection(4, Key::Down, {10, 0, 0}), std::optional<std::int64_t>(5));
  // With one column a page of at least one row still moves one cell, from 4 to 5.
  EXPECT_EQ(MoveSelection(4, Key::PageDown, {10, 1, 0}), std::optional<std::int64_t>(5));
}

// The ranges are half-open: pixels 150..249 touch rows 1 and 2, giving cells 10 up to but not
// including 30.
TEST(GridSelection, VisibleCellsCoverEveryTouchedRow) {
  struct Case {
    const char* name;
    std::int64_t top, height;
    IndexRange cells;
  };
  // Rows 100 px tall: row r holds cells 10r .. 10r+9.
  const Case cases[] = {
      {"first screen", 0, 250, {0, 30}},
      {"a row cut at the top and the bottom", 150, 100, {10, 30}},
      {"exactly two rows", 100, 200, {10, 30}},
      {"last rows clamp to the count", 850, 400, {80, 95}},
      {"scrolled past the end", 5000, 300, {95, 95}},
      {"no height", 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleCells(kGrid, c.top, c.height, 100), c.cells) << c.name;
  }
}

// GridScroll is given as count, columns, top and view height. For example, in the lower-view case
// cell 5000's row spans 50000..50099, so a 150 px view must start at 49950 to show it whole. In
// the end case, 10000 cells at 5 columns make 2000 rows, or 200000 px, and a 1000 px view can
// start no lower than 199000.
TEST(GridSelection, ARelayoutKeepsTheSelectionOrTheFirstCellOnScreenInPlace) {
  struct Case {
    const char* name;
    GridScroll before;
    int columns;
    std::int64_t height;
    std::optional<std::int64_t> selection;
    std::int64_t top;
  };
  // Rows 100 px tall, 10,000 cells.
  const Case cases[] = {
      // Cell 5000 sits 200 px below the top at 10 columns (row 500); at 20 columns it is on
      // row 250 and stays 200 px below the top.
      {"wider: the selection stays", {10000, 10, 49800, 600}, 20, 600, 5000, 24800},
      {"narrower: the selection stays", {10000, 20, 24800, 600}, 10, 600, 5000, 49800},
      {"a selection off screen: the first cell stays", {10000, 10, 100, 300}, 5, 300, 5000, 200},
      {"no selection", {10000, 10, 100, 300}, 5, 300, std::nullopt, 200},
      {"a lower view keeps the selection wholly in view",
       {10000, 10, 49800, 600},
       10,
       150,
       5000,
       49950},
      {"the end of the grid clamps", {10000, 10, 99700, 300}, 5, 1000, 9999, 199000},
      {"the start of the grid clamps", {10000, 10, 0, 300}, 20, 300, 5, 0},
      {"an empty grid", {0, 10, 0, 300}, 20, 300, std::nullopt, 0},
  };
  // The last argument is the row height in pixels, 100 in every case.
  for (const Case& c : cases) {
    EXPECT_EQ(TopAfterRelayout(c.before, c.columns, c.height, c.selection, 100), c.top) << c.name;
  }
}

}  // namespace
}  // namespace pelorin::browser
