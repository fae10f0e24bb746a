// The right of the window: the selected picture at its real size (zoom 1x to 4x) on a
// checkerboard, its index, size and offsets, and its appearance code, large, with buttons that
// copy the code and play the block's first direction.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "browser/thumbnail.h"

namespace pelorin::browser::qt {

class PictureCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PictureCanvas(QWidget* parent = nullptr);
  void SetPicture(std::shared_ptr<const Thumbnail> picture);
  void SetZoom(int zoom);
  int zoom() const { return zoom_; }
  const std::shared_ptr<const Thumbnail>& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Resize();

  std::shared_ptr<const Thumbnail> picture_;
  int zoom_ = 1;
  QBrush checkerboard_;
};

class PicturePane : public QWidget {
  Q_OBJECT
 public:
  explicit PicturePane(QWidget* parent = nullptr);

  void ShowPicture(std::shared_ptr<const Thumbnail> picture) { canvas_->SetPicture(std::move(picture)); }
  void ShowDetails(const QString& details) { details_->setText(details); }
  // The code ("" for none), the caption above it and the block line below it.
  void ShowCode(const QString& code, const QString& caption, const QString& block);
  void SetPlaying(bool playing);

  PictureCanvas* canvas() const { return canvas_; }
  QLabel* codeLabel() const { return code_; }
  QLabel* detailsLabel() const { return details_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* playButton() const { return play_; }
  QComboBox* zoomChooser() const { return zoom_; }

 signals:
  void copyClicked();
  void playToggled(bool playing);

 private:
  PictureCanvas* canvas_;
  QScrollArea* scroll_;
  QComboBox* zoom_;
  QLabel* details_;
  QLabel* caption_;
  QLabel* code_;
  QLabel* block_;
  QPushButton* copy_;
  QPushButton* play_;
};

}  // namespace pelorin::browser::qt
