/*
 * This is grid arithmetic with no drawing: MoveSelection picks the next selected cell for a key,
 * VisibleCells turns a pixel span into the cells of the rows it touches, and TopAfterRelayout
 * applies VisibleCells to the old layout to choose a scroll top for the new one.
 */
#include "browser/pictures/grid_navigation.h"

#include <algorithm>

namespace pelorin::browser {

std::optional<std::int64_t> MoveSelection(std::optional<std::int64_t> current, NavigationKey key,
                                          const GridShape& grid) {
  if (grid.count <= 0) return std::nullopt;
  const std::int64_t last = grid.count - 1;
  // End selects the last cell; every other key selects the first.
  if (!current) return key == NavigationKey::End ? last : 0;

  const std::int64_t columns = std::max(grid.columns, 1);
  const std::int64_t page = columns * std::max(grid.visible_rows, 1);
  const std::int64_t at = std::clamp<std::int64_t>(*current, 0, last);
  const std::int64_t column = at % columns;
  const std::int64_t last_row_start = last / columns * columns;

  // Down past the last row: the same column of the last row, or the last cell when that row is
  // too short; never upwards.
  const auto down_to = [&](std::int64_t target) {
    if (target <= last) return target;
    // Example: with 10 cells in 4 columns the last row starts at 8, so Down from cell 6 (column 2)
    // goes to min(10, 9) = 9.
    return std::max(at, std::min(last_row_start + column, last));
  };
  // Up past the first row: the same column of the first row.
  const auto up_to = [&](std::int64_t target) { return target >= 0 ? target : column; };

  switch (key) {
    case NavigationKey::Left:
      return std::max<std::int64_t>(at - 1, 0);
    case NavigationKey::Right:
      return std::min(at + 1, last);
    case NavigationKey::Up:
      // Up from the first row leaves the selection where it is, unlike Page Up, which moves to the
      // same column of the first row.
      return at - columns >= 0 ? at - columns : at;
    case NavigationKey::Down:
      return at + columns <= last ? at + columns : down_to(at + columns);
    case NavigationKey::PageUp:
      return up_to(at - page);
    case NavigationKey::PageDown:
      return down_to(at + page);
    case NavigationKey::Home:
      return 0;
    case NavigationKey::End:
      return last;
  }
  return at;
}

IndexRange VisibleCells(const GridShape& grid, std::int64_t top, std::int64_t height,
                        int cell_height) {
  if (grid.count <= 0 || height <= 0 || cell_height <= 0) return {};
  const std::int64_t columns = std::max(grid.columns, 1);
  // Example: with 100-pixel rows, top 150, height 200, 4 columns and 10 cells, the span touches
  // rows 1 to 349 / 100 = 3, so the cells are [4, min(16, 10)) = [4, 10).
  const std::int64_t first_row = std::max<std::int64_t>(top, 0) / cell_height;
  const std::int64_t last_row = std::max<std::int64_t>(top + height - 1, 0) / cell_height;
  const std::int64_t first = std::min(first_row * columns, grid.count);
  const std::int64_t end = std::min((last_row + 1) * columns, grid.count);
  return {first, std::max(first, end)};
}

std::int64_t TopAfterRelayout(const GridScroll& before, int columns, std::int64_t height,
                              std::optional<std::int64_t> selection, int cell_height) {
  if (before.count <= 0 || cell_height <= 0) return 0;
  const std::int64_t columns_before = std::max(before.columns, 1);
  const std::int64_t columns_after = std::max(columns, 1);
  const IndexRange seen =
      VisibleCells({before.count, before.columns, 1}, before.top, before.height, cell_height);
  if (seen.empty()) return 0;
  const std::int64_t anchor = selection && seen.Contains(*selection) ? *selection : seen.first;
  const std::int64_t below_top = (anchor / columns_before) * cell_height - before.top;
  const std::int64_t kept =
      std::clamp<std::int64_t>(below_top, 0, std::max<std::int64_t>(0, height - cell_height));
  const std::int64_t rows = (before.count + columns_after - 1) / columns_after;
  const std::int64_t last_top = std::max<std::int64_t>(0, rows * cell_height - height);
  // Example: 100 cells in 4 columns, top 250, a view 300 tall and 100-pixel rows give seen = [8,
  // 24) with anchor 8, which sits 50 above the top, so kept clamps to 0; at 5 columns, cell 8 is
  // in row 1 and the new top is 100, well under last_top = 2000 - 300 = 1700.
  return std::clamp<std::int64_t>((anchor / columns_after) * cell_height - kept, 0, last_top);
}

}  // namespace pelorin::browser
