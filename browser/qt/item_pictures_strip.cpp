/*
 * Lays out one framed box and caption per entry of kItemArchives, with a label under them, and
 * Show fills them from an ItemSession for one Looks: the picture where the archive has one, what
 * each archive holds there, and the items that use it. The three-slot arrays need kItemArchives to
 * have no more than three entries.
 */
#include "browser/qt/item_pictures_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "browser/qt/qt_convert.h"
#include "browser/tables/item_texts.h"

namespace pelorin::browser::qt {
namespace {

// The side of each picture's box, in logical pixels.
constexpr int kBox = 72;

}  // namespace

ItemPicturesStrip::ItemPicturesStrip(QWidget* parent) : QWidget(parent), users_(new QLabel) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  // Each column gets an equal share of the width; the caption ignores its text's width so long
  // captions wrap instead of widening the strip.
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    auto* column = new QVBoxLayout;
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedSize(kBox, kBox);
    canvases_[i] = new PictureCanvas;
    auto* centred = new QVBoxLayout(frame);
    centred->setContentsMargins(2, 2, 2, 2);
    centred->addWidget(canvases_[i], 0, Qt::AlignCenter);
    captions_[i] = new QLabel;
    captions_[i]->setWordWrap(true);
    captions_[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    captions_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    column->addWidget(captions_[i]);
    row->addLayout(column, 1);
  }
  users_->setWordWrap(true);
  users_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  users_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(row);
  layout->addWidget(users_);
}

void ItemPicturesStrip::Show(ItemSession& session, std::optional<std::int64_t> looks) {
  // With no Looks every slot counts as NoArchive, so no picture is drawn and each caption is only
  // the archive's name.
  const ItemPictures pictures =
      looks ? session.PicturesOf(*looks)
            : ItemPictures{SlotFact::NoArchive, SlotFact::NoArchive, SlotFact::NoArchive};
  for (std::size_t i = 0; i < kItemArchives.size(); ++i) {
    const ItemArchive archive = kItemArchives[i];
    const bool shown = looks && pictures[i] == SlotFact::Picture;
    // Pictures are drawn at kBox - 6 = 66 pixels so they fit the 72-pixel box inside its 2-pixel
    // margins.
    canvases_[i]->SetPicture(shown ? session.Picture(archive, *looks, kBox - 6) : nullptr, Stage{});
    captions_[i]->setText(looks ? Q(std::string(texts::ItemArchiveLabel(archive)) + "：" +
                                    texts::ItemPictureText(archive, pictures[i]))
                                : Q(texts::ItemArchiveLabel(archive)));
  }
  // The users are listed only while a table is open.
  users_->setText(looks && session.is_open()
                      ? Q(texts::ItemsOfPictureText(session.ItemsUsing(*looks)))
                      : QString());
}

}  // namespace pelorin::browser::qt
