/*
 * Sizes and places the window from a remembered placement, reads its placement back for saving,
 * and watches it move. PlaceWindow opens on the screen under the remembered title bar, else the
 * window's own screen, else the primary one, and fits the size to that screen's free area.
 * PlacementWatcher restarts a single-shot timer on every move, resize or state change, so its
 * callback runs once the window has stayed still.
 */
#include "browser/qt/window_placing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "browser/pictures/screen_fit.h"

namespace pelorin::browser::qt {
namespace {

// A drag sends many moves, and each one restarts this wait, so the callback runs once, 400 ms
// after the last.
constexpr int kSettleMilliseconds = 400;

ScreenArea AreaOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

std::vector<ScreenArea> FreeAreas() {
  std::vector<ScreenArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(AreaOf(screen->availableGeometry()));
  }
  return areas;
}

}  // namespace

void PlaceWindow(QWidget& window, QSize wanted, const std::optional<WindowPlacement>& remembered) {
  const bool place_known =
      remembered && TitleBarOnAScreen(*remembered, std::span<const ScreenArea>(FreeAreas()));
  // The remembered size is used even when its place is on no screen; only the move is skipped.
  if (remembered) wanted = QSize(remembered->width, remembered->height);
  const QScreen* screen = place_known
                              ? QGuiApplication::screenAt(QPoint(remembered->x, remembered->y) +
                                                          QPoint(kTitleBarGrip / 2, 1))
                              : nullptr;
  if (screen == nullptr) screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const ScreenArea free_area = screen ? AreaOf(screen->availableGeometry()) : ScreenArea{};
  const WindowSize size = FitToScreen({wanted.width(), wanted.height()}, free_area);
  window.resize(size.width, size.height);
  if (place_known) window.move(remembered->x, remembered->y);
}

std::optional<WindowPlacement> CurrentPlacement(const QWidget& window) {
  if (!window.isVisible()) return std::nullopt;
  const bool maximized = window.isMaximized();
  // While maximised, the normal geometry is saved, so the next run opens at the unmaximised size.
  const QRect normal = maximized ? window.normalGeometry() : window.geometry();
  if (normal.width() <= 0 || normal.height() <= 0) return std::nullopt;
  // pos() includes the frame, unlike geometry(), so an unmaximised window saves its frame's
  // corner.
  const QPoint corner = maximized ? normal.topLeft() : window.pos();
  return WindowPlacement{corner.x(), corner.y(), normal.width(), normal.height(), maximized};
}

PlacementWatcher::PlacementWatcher(QWidget& window, std::function<void()> placed)
    : QObject(&window), window_(window) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, std::move(placed));
  window.installEventFilter(this);
}

bool PlacementWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && window_.isVisible() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
       event->type() == QEvent::WindowStateChange)) {
    settle_.start();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pelorin::browser::qt
