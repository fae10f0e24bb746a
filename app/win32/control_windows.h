// One native window per control kind, made from the control's record: class, styles, text, font,
// typing limit, and the subclass that gives the kind its behaviour.
#pragma once

#include <windows.h>

#include "app/layout.h"

namespace pelorin::win32 {

class Win32Layer;

// Creates the control hidden inside its parent (the window or a group box), at its place
// relative to the parent's top-left corner. Null when it cannot be created.
HWND CreateControlWindow(Win32Layer& layer, const ControlRecord& control, HWND parent);

}  // namespace pelorin::win32
