// How the monster pane and the item pane lay out their controls, top to bottom: a heading with
// the table's name and its open button, the filter box, the toggle that keeps only what has no
// picture, the list (under a header strip the monster pane draws itself), the button that sets
// the selected row's picture beside the undo button, and a hint of two lines.
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

struct TablePaneParts {
  RECT heading, table_name, open, filter, toggle, header, list, set, undo, hint;
};

// For a pane `width` x `height` device pixels at `dpi` whose font's line is `line` high; the
// header strip is empty unless `drawn_header`.
TablePaneParts LayOutTablePane(int width, int height, int line, int dpi, bool drawn_header);

}  // namespace pelorin::win32::pictures
