// The push button subclass: the button's got-focus and lost-focus events. Its click comes to the
// window as BN_CLICKED; the native button takes the focus when the mouse button goes down on it.
#pragma once

#include <windows.h>

#include "app/layout.h"

namespace pelorin::win32 {

class Win32Layer;

void SubclassPushButton(Win32Layer& layer, HWND button, const ControlRecord& control);

}  // namespace pelorin::win32
