/*
 * A watcher parented to the widget filters the widget's events. On the first Paint it unhooks
 * itself, queues the work on the widget with a zero timer, and deletes itself later.
 */
#include "browser/qt/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <utility>

namespace pelorin::browser::qt {
namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* widget, std::function<void()> work)
      : QObject(widget), work_(std::move(work)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // The filter is removed first, so a later paint cannot reach the watcher again.
      watched->removeEventFilter(this);
      // After the frame this paint belongs to.
      QTimer::singleShot(0, watched, std::move(work_));
      deleteLater();
    }
    // Returning false lets the paint itself go through.
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> work) {
  new FirstPaintWatch(widget, std::move(work));
}

void EnableClearButtonAfterFirstPaint(QLineEdit* edit) {
  AfterFirstPaint(edit, [edit] { edit->setClearButtonEnabled(true); });
}

}  // namespace pelorin::browser::qt
