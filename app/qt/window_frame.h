// The top-level window's frame on X11: a border without resize handles, while the title bar keeps
// its minimise and maximise buttons.
#pragma once

#include <QWidget>

namespace pelorin::qt {

// Asks the window manager for a frame without resize handles. Does nothing on other platforms
// (the headless one of the tests, Wayland).
void RequestBorderWithoutResizeHandles(QWidget* window);

}  // namespace pelorin::qt
