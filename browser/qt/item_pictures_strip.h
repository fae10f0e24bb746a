// Under the grid in the item view: the picture at one Looks in the three item archives side by
// side (背包 / 地面 / 身上), each with what its archive holds there, and the items that use it.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "browser/qt/picture_pane.h"
#include "browser/tables/item_session.h"

namespace pelorin::browser::qt {

class ItemPicturesStrip : public QWidget {
  Q_OBJECT
 public:
  explicit ItemPicturesStrip(QWidget* parent = nullptr);

  // The three pictures of `looks` and its items; empty when none is selected.
  void Show(ItemSession& session, std::optional<std::int64_t> looks);

  QLabel* caption(std::size_t archive) const { return captions_[archive]; }
  PictureCanvas* canvas(std::size_t archive) const { return canvases_[archive]; }
  QLabel* usersLabel() const { return users_; }

 private:
  std::array<PictureCanvas*, 3> canvases_{};
  std::array<QLabel*, 3> captions_{};
  QLabel* users_;
};

}  // namespace pelorin::browser::qt
