/*
 * PicturePane lays out a scroll area holding a PictureCanvas, the zoom and background row, the
 * play row, the details, the caption, the large code and the copy button, and turns its controls
 * into signals. PictureCanvas keeps the picture, its stage, the zoom and the background. Every
 * change that affects size goes through Resize, which recomputes scale_ from the staged frame and
 * fixes the widget's size; paintEvent then draws the image at PictureOrigin times scale_. The pane
 * hands the canvas the scroll area's viewport size on each resize and before each zoom change, so
 * the fit zoom follows the visible area.
 */
#include "browser/qt/picture_pane.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "browser/pictures/picture_zoom.h"
#include "browser/qt/drag_to_pan.h"
#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"

namespace pelorin::browser::qt {
namespace {

// Pixel height of the bold font used for the large code label.
constexpr int kCodePixelHeight = 44;

// Splits a 0xRRGGBB value into its red, green and blue bytes; any top byte is ignored.
QColor ColourOf(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// The checkerboard brush is built once and reused on every paint. Resize sizes the canvas before
// any picture is set.
PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent), checkerboard_(CheckerboardBrush(8)) {
  Resize();
}

void PictureCanvas::SetPicture(std::shared_ptr<const Thumbnail> picture, const Stage& stage) {
  picture_ = std::move(picture);
  stage_ = stage;
  Resize();
  update();
}

void PictureCanvas::SetZoom(int zoom) {
  // Any value other than kFitZoom is held to 1..kLargestZoom: 0 or below becomes 1, and anything
  // above becomes kLargestZoom.
  zoom_ = zoom == kFitZoom ? kFitZoom : std::clamp(zoom, 1, kLargestZoom);
  Resize();
  update();
}

void PictureCanvas::SetFitArea(QSize fit_area) {
  // An unchanged area is ignored. A new area resizes the canvas only in fit mode, since a fixed
  // zoom does not depend on it.
  if (fit_area == fit_area_) return;
  fit_area_ = fit_area;
  if (zoom_ == kFitZoom) Resize();
}

void PictureCanvas::SetBackground(PictureBackground background) {
  background_ = background;
  update();
}

// Asks PlaceFrame where the decoded picture's width, height and drawing offsets put it on stage_.
// A slot without a picture yields a default frame.
StagedFrame PictureCanvas::Staged() const {
  const QImage image = ImageOf(picture_);
  if (image.isNull()) return {};
  return PlaceFrame(stage_, {image.width(), image.height(), picture_->x, picture_->y});
}

StagePoint PictureCanvas::PictureOrigin() const { return Staged().at; }

// The canvas's fixed size is the staged frame's size times the zoom scale, rounded, with at least
// 1 pixel each way. For example, a 150×90 stage at scale 2 gives 300×180, and a 1-pixel-wide stage
// at scale 0.3 rounds to 0 and is raised to 1.
void PictureCanvas::Resize() {
  const Stage stage = Staged().stage;
  // With an empty stage the canvas stays at 1×1 and scale_ keeps its last value.
  if (stage.empty()) {
    setFixedSize(1, 1);
    return;
  }
  // ZoomScale turns zoom_ into a factor for this stage. fit_area_ is passed so that kFitZoom can
  // fill it.
  scale_ = ZoomScale(zoom_, stage.width, stage.height, fit_area_.width(), fit_area_.height());
  setFixedSize(std::max(1, static_cast<int>(std::lround(stage.width * scale_))),
               std::max(1, static_cast<int>(std::lround(stage.height * scale_))));
}

void PictureCanvas::paintEvent(QPaintEvent*) {
  const QImage image = ImageOf(picture_);
  if (image.isNull()) return;
  QPainter painter(this);
  // The background fills the whole canvas, so the stage area around the picture shows it as well.
  if (background_ == PictureBackground::Checkerboard) {
    painter.fillRect(rect(), checkerboard_);
  } else {
    painter.fillRect(rect(), ColourOf(BackgroundColour(background_)));
  }
  // The origin and the image size are in picture pixels and are scaled by the same factor as the
  // canvas. For example, an origin of (10, 4) at scale 3 draws the picture at (30, 12).
  const StagePoint at = PictureOrigin();
  const QRectF target(at.x * scale_, at.y * scale_, image.width() * scale_,
                      image.height() * scale_);
  // Smoothing is used only when shrinking; at 1× and above the pixels stay sharp squares.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1);
  painter.drawImage(target, image);
}

// Members are initialised in declaration order, and picture_menu_ is declared before export_ and
// copy_picture_. The menu therefore exists when both actions are added to it here.
PicturePane::PicturePane(QWidget* parent)
    : QWidget(parent),
      canvas_(new PictureCanvas),
      scroll_(new QScrollArea),
      zoom_(new QComboBox),
      background_(new QComboBox),
      speed_(new QComboBox),
      details_(new QLabel),
      caption_(new QLabel),
      code_(new QLabel),
      block_(new QLabel),
      copy_(new QPushButton(Q(texts::kCopyButton))),
      play_(new QPushButton(Q(texts::kPlayButton))),
      previous_(new QPushButton(Q(texts::kPreviousFrame))),
      next_(new QPushButton(Q(texts::kNextFrame))),
      picture_menu_(new QMenu(this)),
      export_(picture_menu_->addAction(Q(texts::kExportPng))),
      copy_picture_(picture_menu_->addAction(Q(texts::kCopyPicture))) {
  scroll_->setWidget(canvas_);
  scroll_->setAlignment(Qt::AlignCenter);
  // Low enough that the window still fits a small screen (or a large scale), where the
  // picture scrolls.
  scroll_->setMinimumSize(220, 80);
  scroll_->setBackgroundRole(QPalette::Base);
  new DragToPan(*scroll_);
  connect(export_, &QAction::triggered, this, &PicturePane::exportClicked);
  connect(copy_picture_, &QAction::triggered, this, &PicturePane::copyPictureClicked);

  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  block_->setWordWrap(true);
  // The code is shown large and bold, centred and selectable, so it can be read or copied by hand.
  QFont code_font = code_->font();
  code_font.setPixelSize(kCodePixelHeight);
  code_font.setBold(true);
  code_->setFont(code_font);
  code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  code_->setAlignment(Qt::AlignCenter);
  caption_->setAlignment(Qt::AlignCenter);
  block_->setAlignment(Qt::AlignCenter);

  // A stretch on each side centres the copy button.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addWidget(BuildViewRow());
  layout->addWidget(BuildPlayRow());
  layout->addWidget(details_);
  layout->addSpacing(8);
  layout->addWidget(caption_);
  layout->addWidget(code_);
  layout->addWidget(block_);
  layout->addLayout(buttons);
  // The pane starts with no code, which shows the no-code text and disables copy. The play
  // controls stay off until a run of more than one picture is shown.
  ShowCode({}, {}, {});
  EnablePlaying(false);
}

QWidget* PicturePane::BuildViewRow() {
  // Each zoom entry stores its number as item data, and the fit entry stores kFitZoom. The handler
  // reads the value back and refreshes the fit area first, so fit mode uses the viewport size at
  // the moment of the switch.
  for (int zoom = 1; zoom <= kLargestZoom; ++zoom) zoom_->addItem(QString("%1×").arg(zoom), zoom);
  zoom_->addItem(Q(texts::kFitZoom), kFitZoom);
  connect(zoom_, &QComboBox::currentIndexChanged, this, [this](int row) {
    canvas_->SetFitArea(scroll_->maximumViewportSize());
    canvas_->SetZoom(zoom_->itemData(row).toInt());
  });
  for (PictureBackground background : kPictureBackgrounds) {
    background_->addItem(Q(texts::BackgroundName(background)), static_cast<int>(background));
  }
  // activated fires only on the user's choice, so SetBackground's programmatic change does not
  // emit backgroundChosen again.
  connect(background_, &QComboBox::activated, this, [this](int row) {
    const auto background = static_cast<PictureBackground>(background_->itemData(row).toInt());
    canvas_->SetBackground(background);
    emit backgroundChosen(background);
  });

  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(Q(texts::kZoomLabel)));
  layout->addWidget(zoom_);
  layout->addStretch();
  layout->addWidget(new QLabel(Q(texts::kBackgroundLabel)));
  layout->addWidget(background_);
  return row;
}

QWidget* PicturePane::BuildPlayRow() {
  // The button's checked state is the playing state. toggled relabels it and emits playToggled
  // whether the user clicked it or SetPlaying changed it.
  play_->setCheckable(true);
  connect(copy_, &QPushButton::clicked, this, &PicturePane::copyClicked);
  connect(play_, &QPushButton::toggled, this, [this](bool playing) {
    play_->setText(Q(playing ? texts::kStopButton : texts::kPlayButton));
    emit playToggled(playing);
  });
  // The step buttons emit -1 and +1 through stepClicked.
  connect(previous_, &QPushButton::clicked, this, [this] { emit stepClicked(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { emit stepClicked(1); });
  for (int frames_per_second : kFramesPerSecond) {
    speed_->addItem(Q(texts::SpeedText(frames_per_second)), frames_per_second);
  }
  // The default speed is selected before currentIndexChanged is connected, so this first choice
  // emits no speedChanged.
  speed_->setCurrentIndex(speed_->findData(kDefaultFramesPerSecond));
  connect(speed_, &QComboBox::currentIndexChanged, this,
          [this] { emit speedChanged(framesPerSecond()); });

  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(previous_);
  layout->addWidget(play_);
  layout->addWidget(next_);
  layout->addStretch();
  layout->addWidget(new QLabel(Q(texts::kSpeedLabel)));
  layout->addWidget(speed_);
  return row;
}

void PicturePane::ShowCode(const QString& code, const QString& caption, const QString& block) {
  // An empty code shows the kNoCode text and disables copy, so the button never offers the
  // placeholder text.
  code_->setText(code.isEmpty() ? Q(texts::kNoCode) : code);
  caption_->setText(caption);
  block_->setText(block);
  copy_->setEnabled(!code.isEmpty());
}

void PicturePane::SetPlaying(bool playing) { play_->setChecked(playing); }

void PicturePane::EnablePlaying(bool enabled) {
  // Disabling also unchecks play, which emits playToggled(false) if it was playing.
  if (!enabled) SetPlaying(false);
  for (QPushButton* button : {play_, previous_, next_}) button->setEnabled(enabled);
}

void PicturePane::SetBackground(PictureBackground background) {
  // Only the chooser's index is set, which does not emit activated. A background set from outside
  // is therefore not reported back through backgroundChosen.
  background_->setCurrentIndex(background_->findData(static_cast<int>(background)));
  canvas_->SetBackground(background);
}

// Each speed entry's item data is its frames per second.
int PicturePane::framesPerSecond() const { return speed_->currentData().toInt(); }

void PicturePane::contextMenuEvent(QContextMenuEvent* event) {
  // Only over the picture's area, not over the labels and buttons below it.
  if (!scroll_->geometry().contains(event->pos())) {
    event->ignore();
    return;
  }
  // Export and copy are enabled only while the canvas holds a decoded picture.
  const bool shown = !ImageOf(canvas_->picture()).isNull();
  export_->setEnabled(shown);
  copy_picture_->setEnabled(shown);
  picture_menu_->popup(event->globalPos());
}

void PicturePane::resizeEvent(QResizeEvent* event) {
  // The fit area is the scroll area's largest viewport, taken after the base class has applied the
  // new size.
  QWidget::resizeEvent(event);
  canvas_->SetFitArea(scroll_->maximumViewportSize());
}

}  // namespace pelorin::browser::qt
