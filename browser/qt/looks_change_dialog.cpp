/*
 * Builds the modal confirmation for a Looks change: the proposal's text, a grid of pictures with
 * one column per item archive, and OK and Cancel wired to accept and reject. Row 0 holds the
 * archive names, row 1 the old Looks only when the proposal has one, row 2 the new Looks, and
 * column 0 their labels. The caller reads exec()'s result; nothing here writes.
 */
#include "browser/qt/looks_change_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "browser/qt/qt_convert.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kPictureBox = 120;

// A framed square with the picture centred in it.
QWidget* Framed(PictureCanvas* canvas) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setMinimumSize(kPictureBox, kPictureBox);
  auto* centred = new QVBoxLayout(frame);
  centred->addWidget(canvas, 0, Qt::AlignCenter);
  return frame;
}

}  // namespace

LooksChangeDialog::LooksChangeDialog(const LooksChangeProposal& proposal,
                                     const LooksPictures& old_pictures,
                                     const LooksPictures& new_pictures, QWidget* parent)
    : QDialog(parent),
      text_(new QLabel(Q(texts::ConfirmLooksText(proposal)))),
      confirm_(new QPushButton(Q(texts::kOkButton))),
      cancel_(new QPushButton(Q(texts::kCancelButton))) {
  setWindowTitle(Q(texts::kSetLooksButton));
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Columns: the archive; rows: the old Looks (when it has one) and the new one.
  auto* pictures = new QGridLayout;
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    auto* heading = new QLabel(Q(texts::ItemArchiveLabel(kItemArchives[i])));
    heading->setAlignment(Qt::AlignHCenter);
    pictures->addWidget(heading, 0, column);
    old_canvases_[i] = new PictureCanvas;
    old_canvases_[i]->SetPicture(old_pictures[i], Stage{});
    new_canvases_[i] = new PictureCanvas;
    new_canvases_[i]->SetPicture(new_pictures[i], Stage{});
    // Without an old Looks the old row is left out, so the grid has only the heading and new rows.
    if (proposal.old_looks) pictures->addWidget(Framed(old_canvases_[i]), 1, column);
    pictures->addWidget(Framed(new_canvases_[i]), 2, column);
  }
  if (proposal.old_looks) {
    pictures->addWidget(new QLabel(Q(texts::OldLooksLabel(*proposal.old_looks))), 1, 0);
  }
  pictures->addWidget(new QLabel(Q(texts::NewLooksLabel(proposal.new_looks))), 2, 0);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(confirm_);
  buttons->addWidget(cancel_);
  // Default, so Enter confirms.
  confirm_->setDefault(true);
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  // The picture grid takes the spare height.
  layout->addLayout(pictures, 1);
  layout->addLayout(buttons);
}

}  // namespace pelorin::browser::qt
