// The confirmation of "设为此物品的外观": the item, its old → new Looks, and the pictures of the
// old and the new Looks in the three item archives (bag, ground, worn), one row each.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <memory>

#include "browser/pictures/thumbnail.h"
#include "browser/qt/picture_pane.h"
#include "browser/tables/item_roster.h"

namespace pelorin::browser::qt {

// The three pictures of one Looks, in kItemArchives' order; null where there is none.
using LooksPictures = std::array<std::shared_ptr<const Thumbnail>, 3>;

class LooksChangeDialog : public QDialog {
  Q_OBJECT
 public:
  LooksChangeDialog(const LooksChangeProposal& proposal, const LooksPictures& old_pictures,
                    const LooksPictures& new_pictures, QWidget* parent = nullptr);

  QLabel* textLabel() const { return text_; }
  PictureCanvas* oldCanvas(std::size_t archive) const { return old_canvases_[archive]; }
  PictureCanvas* newCanvas(std::size_t archive) const { return new_canvases_[archive]; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* text_;
  std::array<PictureCanvas*, 3> old_canvases_{};
  std::array<PictureCanvas*, 3> new_canvases_{};
  QPushButton* confirm_;
  QPushButton* cancel_;
};

}  // namespace pelorin::browser::qt
