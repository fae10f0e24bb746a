// The confirmation of "设为此怪物的外观": the monster's name and position, old code -> new code,
// the code table used, and the old and the new picture side by side with their captions.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "browser/pictures/thumbnail.h"
#include "browser/qt/picture_pane.h"
#include "browser/tables/code_change.h"

namespace pelorin::browser::qt {

class CodeChangeDialog : public QDialog {
  Q_OBJECT
 public:
  // `old_picture` is null when the old code shows none (its caption says why).
  CodeChangeDialog(const CodeChangeProposal& proposal, std::shared_ptr<const Thumbnail> old_picture,
                   std::shared_ptr<const Thumbnail> new_picture, QWidget* parent = nullptr);

  QLabel* textLabel() const { return text_; }
  PictureCanvas* oldCanvas() const { return old_canvas_; }
  PictureCanvas* newCanvas() const { return new_canvas_; }
  QLabel* oldCaption() const { return old_caption_; }
  QLabel* newCaption() const { return new_caption_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* text_;
  PictureCanvas* old_canvas_;
  PictureCanvas* new_canvas_;
  QLabel* old_caption_;
  QLabel* new_caption_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};

}  // namespace pelorin::browser::qt
