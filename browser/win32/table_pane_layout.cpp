/*
 * Computes the rectangles of a table pane's controls from its size, font line and DPI. The top
 * rows stack downward from y = 0, the set and undo buttons and the hint are anchored to the
 * bottom, and the list takes the space left between them.
 */
#include "browser/win32/table_pane_layout.h"

#include <algorithm>

#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kGap = 6;
constexpr int kOpenButtonWidth = 110;
constexpr int kUndoButtonWidth = 70;
constexpr int kHeadingWidth = 40;

}  // namespace

TablePaneParts LayOutTablePane(int width, int height, int line, int dpi, bool drawn_header) {
  // Widths and gaps grow with the DPI, as the font does; heights follow the font's line.
  const int gap = ScaleForDpi(kGap, dpi);
  const int open_width = ScaleForDpi(kOpenButtonWidth, dpi);
  const int undo_width = ScaleForDpi(kUndoButtonWidth, dpi);
  const int heading = ScaleForDpi(kHeadingWidth, dpi);
  // Each control is one font line tall plus scaled padding.
  const int control = line + ScaleForDpi(10, dpi);
  TablePaneParts parts{};
  parts.heading = RECT{0, 0, heading, control};
  // Example with scaled widths of 40 and 110 and a gap of 6: a pane 300 wide puts the name from 40
  // to 184. std::max keeps the right edge from falling left of the left edge on a narrow pane.
  parts.table_name = RECT{heading, 0, std::max(heading, width - open_width - gap), control};
  parts.open = RECT{width - open_width, 0, width, control};
  int y = control + gap;
  parts.filter = RECT{0, y, width, y + control};
  y += control + gap;
  parts.toggle = RECT{0, y, width, y + control};
  y += control + gap;
  parts.header = RECT{0, y, width, drawn_header ? y + line + ScaleForDpi(4, dpi) : y};
  y = parts.header.bottom;
  const int hint_top = height - 2 * line;
  const int buttons_top = hint_top - gap - control;
  // On a pane too short for everything, the list shrinks to zero height instead of turning inside
  // out.
  parts.list = RECT{0, y, width, std::max(y, buttons_top - gap)};
  parts.set = RECT{0, buttons_top, width - undo_width - gap, buttons_top + control};
  parts.undo = RECT{width - undo_width, buttons_top, width, buttons_top + control};
  parts.hint = RECT{0, hint_top, width, height};
  return parts;
}

}  // namespace pelorin::win32::pictures
