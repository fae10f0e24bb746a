/*
 * A watcher parented to the line edit waits for a focus-in or for non-empty text, whichever comes
 * first. It then enables the clear button and removes itself.
 */
#include "browser/qt/clear_button_on_use.h"

#include <QEvent>

namespace pelorin::browser::qt {
namespace {

class FirstUseWatch : public QObject {
 public:
  explicit FirstUseWatch(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (!text.isEmpty()) Enable();
    });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) Enable();
    return false;
  }

 private:
  void Enable() {
    edit_->removeEventFilter(this);
    // Both hooks are dropped, so the button is enabled only once.
    disconnect(edit_, nullptr, this, nullptr);
    edit_->setClearButtonEnabled(true);
    deleteLater();
  }

  QLineEdit* edit_;
};

}  // namespace

void EnableClearButtonOnFirstUse(QLineEdit* edit) {
  // A box that already has text is in use, so the button is enabled at once.
  if (!edit->text().isEmpty()) {
    edit->setClearButtonEnabled(true);
    return;
  }
  new FirstUseWatch(edit);
}

}  // namespace pelorin::browser::qt
