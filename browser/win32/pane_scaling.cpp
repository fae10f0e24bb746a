/*
 * Gives the layout in device pixels at any DPI. The client size is first brought back to 96-DPI
 * pixels and laid out by LayOutPanes, then every rectangle's edges are enlarged with ScaleForDpi.
 * A table of member pointers lets one loop reach every rectangle of PaneLayout.
 */
#include "browser/win32/pane_scaling.h"

#include <algorithm>
#include <iterator>

#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

constexpr RECT PaneLayout::*kParts[] = {
    &PaneLayout::open_button,
    &PaneLayout::table_label,
    &PaneLayout::table_combo,
    &PaneLayout::go_to_label,
    &PaneLayout::go_to_edit,
    &PaneLayout::go_to_button,
    &PaneLayout::archives_heading,
    &PaneLayout::archive_list,
    &PaneLayout::grid,
    &PaneLayout::slot_count,
    &PaneLayout::picture,
    &PaneLayout::picture_details,
    &PaneLayout::code_caption,
    &PaneLayout::code,
    &PaneLayout::block_details,
    &PaneLayout::copy_button,
    &PaneLayout::play_button,
    &PaneLayout::zoom_label,
    &PaneLayout::zoom_combo,
    &PaneLayout::status,
    &PaneLayout::open_file_button,
    &PaneLayout::previous_button,
    &PaneLayout::next_button,
    &PaneLayout::speed_label,
    &PaneLayout::speed_combo,
    &PaneLayout::background_label,
    &PaneLayout::background_combo,
};
// Adding a RECT to PaneLayout without listing it in kParts breaks the build here, because the
// counts no longer match. A member listed twice while another is left out would still pass.
static_assert(std::size(kParts) * sizeof(RECT) == sizeof(PaneLayout),
              "a part of the layout is missing from the parts scaled here");

// 96-DPI pixels from device pixels, rounding down so that the layout never outgrows the window.
int Unscale(int value, int dpi) { return value * kStandardDpi / dpi; }

}  // namespace

PaneLayout LayOutPanesForDpi(int width, int height, int line, int dpi) {
  // A DPI of zero or less would divide by zero in Unscale, so it is treated as 96.
  if (dpi <= 0) dpi = kStandardDpi;
  // Laid out in 96-DPI pixels, then every part enlarged.
  PaneLayout layout =
      LayOutPanes(Unscale(width, dpi), Unscale(height, dpi), std::max(1, Unscale(line, dpi)));
  for (RECT PaneLayout::*part : kParts) {
    RECT& box = layout.*part;
    box = RECT{ScaleForDpi(box.left, dpi), ScaleForDpi(box.top, dpi), ScaleForDpi(box.right, dpi),
               ScaleForDpi(box.bottom, dpi)};
  }
  return layout;
}

SIZE MinimumClientSize(int dpi) {
  return SIZE{ScaleForDpi(kMinimumClientWidth, dpi), ScaleForDpi(kMinimumClientHeight, dpi)};
}

}  // namespace pelorin::win32::pictures
