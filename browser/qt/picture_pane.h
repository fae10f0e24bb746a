// The right of the window: the selected picture (or a frame of its run while playing) placed on
// the run's stage at its drawing offsets, zoomed 1x to 4x or to fit, over the chosen background;
// its index, size and offsets; its appearance code, large; buttons that copy the code, play the
// run, step through it frame by frame; and a menu on the picture that exports or copies it.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "browser/pictures/picture_background.h"
#include "browser/pictures/play_run.h"
#include "browser/pictures/thumbnail.h"

namespace pelorin::browser::qt {

class PictureCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PictureCanvas(QWidget* parent = nullptr);
  // The picture and the stage it is placed on; an empty stage shows the picture on its own.
  void SetPicture(std::shared_ptr<const Thumbnail> picture, const Stage& stage);
  // 1..kLargestZoom, or kFitZoom to fill `fit_area`.
  void SetZoom(int zoom);
  void SetFitArea(QSize fit_area);
  void SetBackground(PictureBackground background);

  int zoom() const { return zoom_; }
  double scale() const { return scale_; }
  PictureBackground background() const { return background_; }
  const std::shared_ptr<const Thumbnail>& picture() const { return picture_; }
  const Stage& stage() const { return stage_; }
  // Where the picture's top-left corner is on the stage, in picture pixels.
  StagePoint PictureOrigin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StagedFrame Staged() const;
  void Resize();

  std::shared_ptr<const Thumbnail> picture_;
  Stage stage_;
  int zoom_ = 1;
  double scale_ = 1;
  QSize fit_area_;
  PictureBackground background_ = PictureBackground::Checkerboard;
  QBrush checkerboard_;
};

class PicturePane : public QWidget {
  Q_OBJECT
 public:
  explicit PicturePane(QWidget* parent = nullptr);

  void ShowPicture(std::shared_ptr<const Thumbnail> picture, const Stage& stage = {}) {
    canvas_->SetPicture(std::move(picture), stage);
  }
  void ShowDetails(const QString& details) { details_->setText(details); }
  // The code ("" for none), the caption above it and the block line below it.
  void ShowCode(const QString& code, const QString& caption, const QString& block);
  void SetPlaying(bool playing);
  // Play and the frame steps make sense for a run of more than one picture.
  void EnablePlaying(bool enabled);
  void SetBackground(PictureBackground background);
  int framesPerSecond() const;

  PictureCanvas* canvas() const { return canvas_; }
  QScrollArea* scrollArea() const { return scroll_; }
  QLabel* captionLabel() const { return caption_; }
  QLabel* codeLabel() const { return code_; }
  QLabel* detailsLabel() const { return details_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* playButton() const { return play_; }
  QPushButton* previousButton() const { return previous_; }
  QPushButton* nextButton() const { return next_; }
  QComboBox* zoomChooser() const { return zoom_; }
  QComboBox* speedChooser() const { return speed_; }
  QComboBox* backgroundChooser() const { return background_; }
  QMenu* pictureMenu() const { return picture_menu_; }
  QAction* exportAction() const { return export_; }
  QAction* copyPictureAction() const { return copy_picture_; }

 signals:
  void copyClicked();
  void playToggled(bool playing);
  void stepClicked(int step);
  void speedChanged(int frames_per_second);
  void backgroundChosen(PictureBackground background);
  void exportClicked();
  void copyPictureClicked();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* BuildViewRow();
  QWidget* BuildPlayRow();

  PictureCanvas* canvas_;
  QScrollArea* scroll_;
  QComboBox* zoom_;
  QComboBox* background_;
  QComboBox* speed_;
  QLabel* details_;
  QLabel* caption_;
  QLabel* code_;
  QLabel* block_;
  QPushButton* copy_;
  QPushButton* play_;
  QPushButton* previous_;
  QPushButton* next_;
  QMenu* picture_menu_;
  QAction* export_;
  QAction* copy_picture_;
};

}  // namespace pelorin::browser::qt
