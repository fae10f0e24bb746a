#include "app/qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "app/event.h"
#include "app/geometry.h"
#include "app/qt/fonts.h"
#include "app/qt/images.h"
#include "app/qt/qt_text.h"
#include "app/qt/window_frame.h"
#include "assets/assets.h"

namespace pelorin::qt {
namespace {

QIcon WindowIcon() {
  return QIcon(QPixmap::fromImage(DecodeImage(IconPng(), "png")));
}

}  // namespace

MainWindow::MainWindow(const Layout& layout, Callbacks callbacks)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      outer_(layout.window.outerWidth, layout.window.outerHeight),
      callbacks_(std::move(callbacks)) {
  // The client area is the one the Windows program has inside its classic fixed frame, whatever
  // frame the window manager draws around it.
  Size client = ClientSize({outer_.width(), outer_.height()}, kClassicDialogFrame);
  normalClient_ = QSize(client.width, client.height);
  setWindowTitle(FromUtf8(layout.window.title));
  setWindowIcon(WindowIcon());
  setFont(DefaultGuiFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // No maximum size: window managers offer maximising only to a window that may grow. The border
  // has no resize handles, and restoring gives back the normal size.
  setMinimumSize(normalClient_);
  resize(normalClient_);
  RequestBorderWithoutResizeHandles(this);
}

void MainWindow::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QSize full = screen ? screen->geometry().size() : QSize(outer_);
  Point origin =
      CentredWindowOrigin({full.width(), full.height()}, {outer_.width(), outer_.height()});
  move(origin.x, origin.y);  // a window's position is that of its frame
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) return;
  if (!callbacks_.raise(event::kCloseRequested)) {
    event->ignore();
    return;
  }
  closing_ = true;
  event->accept();
  callbacks_.raise(event::kDestroying);
  callbacks_.closed();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (event->spontaneous()) callbacks_.raise(event::kMoved);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->spontaneous()) callbacks_.raise(event::kResized);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Maximised, the controls stay where they are at the top left; restored, the window takes its
  // normal size again.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    resize(normalClient_);
  }
}

}  // namespace pelorin::qt
