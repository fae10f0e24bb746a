// Dragging a scroll area's contents with the left mouse button: the picture follows the
// pointer, as far as its edges allow.
#pragma once

#include <QObject>
#include <QPoint>
#include <QScrollArea>
#include <optional>

namespace pelorin::browser::qt {

class DragToPan : public QObject {
 public:
  // Watches `area`'s viewport; owned by the area.
  explicit DragToPan(QScrollArea& area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QScrollArea& area_;
  std::optional<QPoint> press_;  // in global coordinates
  QPoint scroll_at_press_;
};

}  // namespace pelorin::browser::qt
