// The edit box subclass: the typed-character filter and the focus-loss normalisation of the input
// boxes, and the got-focus and lost-focus events of every edit box.
#pragma once

#include <windows.h>

#include "app/layout.h"

namespace pelorin::win32 {

class Win32Layer;

void SubclassEditBox(Win32Layer& layer, HWND edit, const ControlRecord& control);

}  // namespace pelorin::win32
