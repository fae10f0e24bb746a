// The top-level window: a fixed frame that can be minimised and maximised, whose close request,
// destruction, moves and resizes become the window's events.
#pragma once

#include <QWidget>
#include <functional>

#include "app/layout.h"

namespace pelorin::qt {

class MainWindow : public QWidget {
 public:
  struct Callbacks {
    // Raises a window event; gives false when a handler refused (close requested).
    std::function<bool(std::int32_t)> raise;
    // The window has been closed for good.
    std::function<void()> closed;
  };

  MainWindow(const Layout& layout, Callbacks callbacks);

  // Puts the outer rectangle, as large as the layout's outer size, at the centre of the primary
  // screen.
  void PlaceOnScreen();
  // The client area in the normal (not maximised) state.
  QSize NormalClientSize() const { return normalClient_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QSize outer_;
  QSize normalClient_;
  Callbacks callbacks_;
  bool closing_ = false;
};

}  // namespace pelorin::qt
