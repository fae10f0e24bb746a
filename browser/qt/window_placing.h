// The window's size and place between runs on Qt: opened no larger than the screen's free
// area, put back where it was only while its title bar is on a screen, and its place taken
// once the window manager has placed it (after it moved or was resized, and on closing).
#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "browser/state/remembered_state.h"

namespace pelorin::browser::qt {

// Sizes the window (not yet shown) to `wanted`, or to the remembered size, fitted to the free
// area of the screen it opens on; moves it to the remembered place when that shows its title
// bar on one of the screens, else leaves the place to the window manager.
void PlaceWindow(QWidget& window, QSize wanted, const std::optional<WindowPlacement>& remembered);

// The window's place for the next run: its frame's top-left corner and its client size (those
// of the normal window while it is maximised); nothing while it is not shown.
std::optional<WindowPlacement> CurrentPlacement(const QWidget& window);

// Calls `placed` once the shown window has stayed still for a moment after being moved or
// resized, so that the place saved is the one the window manager or the user gave it.
class PlacementWatcher : public QObject {
 public:
  PlacementWatcher(QWidget& window, std::function<void()> placed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QTimer settle_;
};

}  // namespace pelorin::browser::qt
