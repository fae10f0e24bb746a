// Moving the selection over the picture grid, and the range of cells on screen.
#pragma once

#include <cstdint>
#include <optional>

namespace pelorin::browser {

// A half-open range of picture indices [first, end).
struct IndexRange {
  std::int64_t first = 0;
  std::int64_t end = 0;

  bool Contains(std::int64_t index) const { return index >= first && index < end; }
  bool empty() const { return end <= first; }
  std::int64_t size() const { return empty() ? 0 : end - first; }
  friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

enum class NavigationKey { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The grid as the view lays it out: `count` cells filled row by row, `columns` to a row,
// `visible_rows` whole rows on screen (a page).
struct GridShape {
  std::int64_t count = 0;
  int columns = 1;
  int visible_rows = 1;
};

// The cell selected after a key. With nothing selected, any key selects the first cell; an empty
// grid selects nothing. Left and Right run across row ends; Up and Down stay in the column and
// stop at the first and last row (Down from a short last row's missing column goes to the last
// cell); Page Up/Down move by a page of rows and clamp.
std::optional<std::int64_t> MoveSelection(std::optional<std::int64_t> current, NavigationKey key,
                                          const GridShape& grid);

// The cells of the rows that the range of pixel rows [top, top + height) touches, for a grid of
// cells `cell_height` pixels tall; clamped to the grid.
IndexRange VisibleCells(const GridShape& grid, std::int64_t top, std::int64_t height,
                        int cell_height);

// A grid's scrolled view: `count` cells, `columns` to a row, the view `height` pixels tall with
// its top `top` pixels below the grid's.
struct GridScroll {
  std::int64_t count = 0;
  int columns = 1;
  std::int64_t top = 0;
  std::int64_t height = 0;
};

// The top once the grid is laid out for another width or height (`columns`, `height`): the
// selection, when it was on screen, else the first cell on screen, stays as far below the view's
// top as it was, and wholly in view, as far as the grid's length allows.
std::int64_t TopAfterRelayout(const GridScroll& before, int columns, std::int64_t height,
                              std::optional<std::int64_t> selection, int cell_height);

}  // namespace pelorin::browser
