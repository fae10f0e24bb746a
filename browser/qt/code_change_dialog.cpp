/*
 * Builds the confirmation dialog: a text label over two framed pictures, old and new, each with a
 * caption and an arrow between them, then OK and Cancel buttons wired to accept and reject. The
 * widgets are created without parents in the initializer list. They take the dialog as their
 * parent once the final layout is installed on it.
 */
#include "browser/qt/code_change_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kPictureBox = 180;

// A picture centred in a framed square over its caption.
QWidget* PictureColumn(PictureCanvas* canvas, QLabel* caption) {
  // The column is created without a parent; the caller's layout takes it.
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setMinimumSize(kPictureBox, kPictureBox);
  auto* centred = new QVBoxLayout(frame);
  centred->addWidget(canvas, 0, Qt::AlignCenter);
  caption->setWordWrap(true);
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Captions wrap within a width a little wider than the picture box.
  caption->setMaximumWidth(kPictureBox + 40);
  layout->addWidget(frame, 1);
  layout->addWidget(caption);
  return column;
}

}  // namespace

CodeChangeDialog::CodeChangeDialog(const CodeChangeProposal& proposal,
                                   std::shared_ptr<const Thumbnail> old_picture,
                                   std::shared_ptr<const Thumbnail> new_picture, QWidget* parent)
    : QDialog(parent),
      text_(new QLabel(Q(texts::ConfirmChangeText(proposal)))),
      old_canvas_(new PictureCanvas),
      new_canvas_(new PictureCanvas),
      old_caption_(new QLabel(Q(texts::OldPictureCaption(proposal)))),
      new_caption_(new QLabel(Q(texts::NewPictureCaption(proposal)))),
      confirm_(new QPushButton(Q(texts::kOkButton))),
      cancel_(new QPushButton(Q(texts::kCancelButton))) {
  setWindowTitle(Q(texts::ConfirmChangeTitle()));
  old_canvas_->SetPicture(std::move(old_picture), Stage{});
  new_canvas_->SetPicture(std::move(new_picture), Stage{});
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* pictures = new QHBoxLayout;
  pictures->addWidget(PictureColumn(old_canvas_, old_caption_));
  // The arrow gets twice the default font size, so that it stands out between the two columns.
  auto* arrow = new QLabel(QStringLiteral("→"));
  QFont large = arrow->font();
  large.setPointSizeF(large.pointSizeF() * 2);
  arrow->setFont(large);
  pictures->addWidget(arrow);
  pictures->addWidget(PictureColumn(new_canvas_, new_caption_));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(confirm_);
  buttons->addWidget(cancel_);
  // As the default button, OK is what Enter triggers.
  confirm_->setDefault(true);
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  // The pictures row takes any extra height when the dialog grows.
  layout->addLayout(pictures, 1);
  layout->addLayout(buttons);
}

}  // namespace pelorin::browser::qt
