/*
 * Builds the two non-blocking message boxes the table panes use. Each box is parented to the
 * window, deletes itself once closed, and opens with open() so the caller keeps running. It is
 * returned so the caller can hold it while it is open. The chosen action runs only from its own
 * button's clicked signal; closing the box any other way runs nothing.
 */
#include "browser/qt/outcome_boxes.h"

#include <QPushButton>
#include <utility>

#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"

namespace pelorin::browser::qt {

QMessageBox* OpenProblemBox(QWidget* window, const QString& text, const QString& details,
                            const QString& reload_question, std::function<void()> on_reload) {
  auto* box = new QMessageBox(QMessageBox::Warning, Q(texts::kProblemTitle), text,
                              QMessageBox::NoButton, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  if (!details.isEmpty()) box->setDetailedText(details);
  // With a reload callback the box offers reload and cancel, with reload as the default. Without
  // one it has a single OK button.
  if (on_reload) {
    box->setText(text + "\n\n" + reload_question);
    QPushButton* reload = box->addButton(Q(texts::kReloadTableButton), QMessageBox::AcceptRole);
    box->addButton(Q(texts::kCancelButton), QMessageBox::RejectRole);
    box->setDefaultButton(reload);
    QObject::connect(reload, &QPushButton::clicked, box, std::move(on_reload));
  } else {
    box->addButton(Q(texts::kOkButton), QMessageBox::AcceptRole);
  }
  box->open();
  return box;
}

QMessageBox* OpenUndoQuestion(QWidget* window, const QString& text, const QString& yes,
                              std::function<void()> on_yes) {
  auto* box = new QMessageBox(QMessageBox::Question, Q(texts::kUndoButton), text,
                              QMessageBox::NoButton, window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* agreed = box->addButton(yes, QMessageBox::AcceptRole);
  box->setDefaultButton(box->addButton(Q(texts::kCancelButton), QMessageBox::RejectRole));
  QObject::connect(agreed, &QPushButton::clicked, box, std::move(on_yes));
  box->open();
  return box;
}

}  // namespace pelorin::browser::qt
