// The group box subclass. Controls inside a group box are its children, so their notifications
// (commands, colour requests, owner drawing) arrive at the group box; they are passed on to the
// top-level window, which turns them into events. The group box also paints its own background,
// since its parent clips it out.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

void SubclassGroupBox(HWND groupBox);

}  // namespace pelorin::win32
