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

  // Sets the outer rectangle to the layout's size at the centre of the primary screen. Where a
  // window manager draws a frame, the client area shrinks by the frame so that the outer size
  // stays the layout's.
  void PlaceOnScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FixClientSize(QSize client);

  QSize outer_;
  QSize normalClient_;
  Callbacks callbacks_;
  bool closing_ = false;
};

}  // namespace pelorin::qt
