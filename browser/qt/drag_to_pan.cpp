/*
 * Pans a scroll area by left-button drags. An event filter on its viewport records the global
 * press point and the scroll values at that moment. On each move it sets both scroll bars to what
 * Pan computes from the contents' size, the viewport's size and the whole drag since the press.
 */
#include "browser/qt/drag_to_pan.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "browser/pictures/picture_scrolling.h"

namespace pelorin::browser::qt {
namespace {

PixelPoint PointOf(const QPoint& point) { return {point.x(), point.y()}; }

}  // namespace

DragToPan::DragToPan(QScrollArea& area) : QObject(&area), area_(area) {
  area.viewport()->installEventFilter(this);
}

bool DragToPan::eventFilter(QObject* watched, QEvent* event) {
  // Events of any other object pass through untouched.
  if (watched != area_.viewport()) return false;
  QScrollBar* across = area_.horizontalScrollBar();
  QScrollBar* down = area_.verticalScrollBar();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      press_ = mouse->globalPosition().toPoint();
      scroll_at_press_ = QPoint(across->value(), down->value());
      // The press is consumed.
      return true;
    }
    case QEvent::MouseMove: {
      // Moves with no recorded press, with the left button up, or with no contents widget are left
      // to others.
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!press_ || !(mouse->buttons() & Qt::LeftButton) || area_.widget() == nullptr)
        return false;
      const QSize picture = area_.widget()->size(), view = area_.viewport()->size();
      const PixelPoint at = Pan({picture.width(), picture.height()}, {view.width(), view.height()},
                                PointOf(scroll_at_press_), PointOf(*press_),
                                PointOf(mouse->globalPosition().toPoint()));
      across->setValue(at.x);
      down->setValue(at.y);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) press_.reset();
      // The release is passed on.
      return false;
    default:
      return false;
  }
}

}  // namespace pelorin::browser::qt
