// Where each part of the window goes for a given client size: a tool row on top, the archive
// list on the left, the picture pane on the right, the grid in between, a status line below.
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

struct PaneLayout {
  RECT open_button, open_file_button, table_label, table_combo, go_to_label, go_to_edit,
      go_to_button;
  RECT archives_heading, archive_list;
  RECT grid, slot_count;
  RECT picture, picture_details, code_caption, code, block_details;
  RECT copy_button, play_button, zoom_label, zoom_combo;
  RECT previous_button, next_button, speed_label, speed_combo, background_label, background_combo;
  RECT status;
};

// `line` is the height of one line of the window's font.
PaneLayout LayOutPanes(int width, int height, int line);

// The smallest client size at which every part still fits.
inline constexpr int kMinimumClientWidth = 760;
inline constexpr int kMinimumClientHeight = 520;

}  // namespace pelorin::win32::pictures
