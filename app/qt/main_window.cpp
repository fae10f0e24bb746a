#include "app/qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "app/event.h"
#include "app/geometry.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_text.h"
#include "assets/assets.h"

namespace pelorin::qt {
namespace {

QIcon WindowIcon() {
  std::span<const unsigned char> png = IconPng();
  QPixmap pixmap;
  pixmap.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
  return QIcon(pixmap);
}

}  // namespace

MainWindow::MainWindow(const Layout& layout, Callbacks callbacks)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      outer_(layout.window.outerWidth, layout.window.outerHeight),
      normalClient_(outer_),
      callbacks_(std::move(callbacks)) {
  setWindowTitle(FromUtf8(layout.window.title));
  setWindowIcon(WindowIcon());
  setFont(DefaultGuiFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  FixClientSize(outer_);
}

void MainWindow::FixClientSize(QSize client) {
  normalClient_ = client;
  setFixedSize(client);
}

void MainWindow::PlaceOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  QSize full = screen ? screen->geometry().size() : QSize(outer_);
  Point origin =
      CentredWindowOrigin({full.width(), full.height()}, {outer_.width(), outer_.height()});
  QSize frame = frameGeometry().size() - geometry().size();
  if (isVisible() && frame != QSize(0, 0)) FixClientSize(outer_ - frame);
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
  // The frame cannot be dragged to another size, but the window may be maximised; the controls
  // stay where they are at the top left.
  if (isMaximized()) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (!isMinimized()) {
    setFixedSize(normalClient_);
  }
}

}  // namespace pelorin::qt
