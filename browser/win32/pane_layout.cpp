/*
 * Computes a rectangle for every part of the window from the client size and the font's line
 * height, all in pixels of one scale. The tool row runs left to right from the top margin at fixed
 * widths, and the status line is pinned to the bottom. The archive list takes a fixed-width column
 * on the left, and the picture pane takes a fixed-width column on the right, stacked upward from
 * its bottom. The grid gets whatever width is left between them. A size below the minimum is first
 * raised to it, so the layout is computed as if the window were that large.
 */
#include "browser/win32/pane_layout.h"

#include <algorithm>

namespace pelorin::win32::pictures {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kListWidth = 230;
constexpr int kPaneWidth = 300;
constexpr int kCodeHeight = 56;

RECT Box(int left, int top, int width, int height) {
  return RECT{left, top, left + width, top + height};
}

}  // namespace

PaneLayout LayOutPanes(int width, int height, int line) {
  width = std::max(width, kMinimumClientWidth);
  height = std::max(height, kMinimumClientHeight);
  PaneLayout out{};
  const int control = line + 10;  // a button, box or combo box row
  const int label_top = kMargin + (control - line) / 2;

  // The tool row.
  int x = kMargin;
  out.open_button = Box(x, kMargin, 110, control);
  x += 110 + kGap;
  out.open_file_button = Box(x, kMargin, 110, control);
  x += 110 + 2 * kGap;
  out.table_label = Box(x, label_top, 66, line);
  x += 66;
  out.table_combo = Box(x, kMargin, 150, control + 200);  // the drop-down list's room below
  x += 150 + 2 * kGap;
  out.go_to_label = Box(x, label_top, 46, line);
  x += 46;
  out.go_to_edit = Box(x, kMargin, 160, control);
  x += 160 + kGap;
  out.go_to_button = Box(x, kMargin, 60, control);

  // The body runs from below the tool row down to one gap above the status line. Every column
  // below shares these two edges.
  const int body_top = kMargin + control + kGap;
  const int status_top = height - kMargin - line;
  out.status = Box(kMargin, status_top, width - 2 * kMargin, line);
  const int body_bottom = status_top - kGap;

  // The archive list.
  out.archives_heading = Box(kMargin, body_top, kListWidth, line);
  out.archive_list = RECT{kMargin, body_top + line + 4, kMargin + kListWidth, body_bottom};

  // The picture pane, from the bottom up under the picture: the code and its copy button, then
  // the picture's details, the play row and the zoom and background row.
  const int pane_left = width - kMargin - kPaneWidth;
  int y = body_bottom - control;
  out.copy_button = Box(pane_left + (kPaneWidth - 90) / 2, y, 90, control);
  y -= kGap + 2 * line;
  out.block_details = Box(pane_left, y, kPaneWidth, 2 * line);
  y -= kCodeHeight;
  out.code = Box(pane_left, y, kPaneWidth, kCodeHeight);
  y -= line;
  out.code_caption = Box(pane_left, y, kPaneWidth, line);
  y -= kGap + 2 * line;
  out.picture_details = Box(pane_left, y, kPaneWidth, 2 * line);
  y -= kGap + control;
  const int step_width = 56;
  out.previous_button = Box(pane_left, y, step_width, control);
  out.play_button = Box(pane_left + step_width + 4, y, step_width, control);
  out.next_button = Box(pane_left + 2 * (step_width + 4), y, step_width, control);
  out.speed_combo = Box(pane_left + kPaneWidth - 76, y, 76, control + 160);
  // The label ends 2 px left of its combo box, so it follows the combo box when the pane's width
  // changes.
  out.speed_label = Box(out.speed_combo.left - 44, y + (control - line) / 2, 42, line);
  y -= kGap + control;
  out.zoom_label = Box(pane_left, y + (control - line) / 2, 44, line);
  out.zoom_combo = Box(pane_left + 44, y, 96, control + 120);
  out.background_combo = Box(pane_left + kPaneWidth - 112, y, 112, control + 100);
  out.background_label = Box(out.background_combo.left - 44, y + (control - line) / 2, 42, line);
  out.picture = RECT{pane_left, body_top, pane_left + kPaneWidth, y - kGap};

  // The grid between them.
  const int grid_left = kMargin + kListWidth + kGap;
  const int grid_right = pane_left - kGap;
  // The slot count takes the grid column's last line. The grid itself stops 4 px above it.
  out.slot_count = RECT{grid_left, body_bottom - line, grid_right, body_bottom};
  out.grid = RECT{grid_left, body_top, grid_right, body_bottom - line - 4};
  return out;
}

}  // namespace pelorin::win32::pictures
