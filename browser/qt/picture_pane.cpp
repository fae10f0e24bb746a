#include "browser/qt/picture_pane.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "browser/qt/drag_to_pan.h"
#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kLargestZoom = 4;
constexpr int kCodePixelHeight = 44;

}  // namespace

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent), checkerboard_(CheckerboardBrush(8)) {
  Resize();
}

void PictureCanvas::SetPicture(std::shared_ptr<const Thumbnail> picture) {
  picture_ = std::move(picture);
  Resize();
  update();
}

void PictureCanvas::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, 1, kLargestZoom);
  Resize();
  update();
}

void PictureCanvas::Resize() {
  const QImage image = ImageOf(picture_);
  setFixedSize(image.isNull() ? QSize(1, 1) : image.size() * zoom_);
}

void PictureCanvas::paintEvent(QPaintEvent*) {
  const QImage image = ImageOf(picture_);
  if (image.isNull()) return;
  QPainter painter(this);
  const QRect target(QPoint(0, 0), image.size() * zoom_);
  painter.fillRect(target, checkerboard_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, image);
}

PicturePane::PicturePane(QWidget* parent)
    : QWidget(parent),
      canvas_(new PictureCanvas),
      scroll_(new QScrollArea),
      zoom_(new QComboBox),
      details_(new QLabel),
      caption_(new QLabel),
      code_(new QLabel),
      block_(new QLabel),
      copy_(new QPushButton(Q(texts::kCopyButton))),
      play_(new QPushButton(Q(texts::kPlayButton))) {
  scroll_->setWidget(canvas_);
  scroll_->setAlignment(Qt::AlignCenter);
  // Low enough that the window still fits a small screen (or a large scale), where the
  // picture scrolls.
  scroll_->setMinimumSize(220, 80);
  scroll_->setBackgroundRole(QPalette::Base);
  new DragToPan(*scroll_);

  for (int zoom = 1; zoom <= kLargestZoom; ++zoom) zoom_->addItem(QString("%1×").arg(zoom), zoom);
  connect(zoom_, &QComboBox::currentIndexChanged, this,
          [this](int row) { canvas_->SetZoom(zoom_->itemData(row).toInt()); });

  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  block_->setWordWrap(true);
  QFont code_font = code_->font();
  code_font.setPixelSize(kCodePixelHeight);
  code_font.setBold(true);
  code_->setFont(code_font);
  code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  code_->setAlignment(Qt::AlignCenter);
  caption_->setAlignment(Qt::AlignCenter);
  block_->setAlignment(Qt::AlignCenter);

  play_->setCheckable(true);
  connect(copy_, &QPushButton::clicked, this, &PicturePane::copyClicked);
  connect(play_, &QPushButton::toggled, this, [this](bool playing) {
    play_->setText(Q(playing ? texts::kStopButton : texts::kPlayButton));
    emit playToggled(playing);
  });

  auto* zoom_row = new QHBoxLayout;
  zoom_row->addWidget(new QLabel(Q(texts::kZoomLabel)));
  zoom_row->addWidget(zoom_);
  zoom_row->addStretch();
  zoom_row->addWidget(play_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addLayout(zoom_row);
  layout->addWidget(details_);
  layout->addSpacing(8);
  layout->addWidget(caption_);
  layout->addWidget(code_);
  layout->addWidget(block_);
  layout->addLayout(buttons);
  ShowCode({}, {}, {});
}

void PicturePane::ShowCode(const QString& code, const QString& caption, const QString& block) {
  code_->setText(code.isEmpty() ? Q(texts::kNoCode) : code);
  caption_->setText(caption);
  block_->setText(block);
  copy_->setEnabled(!code.isEmpty());
  play_->setEnabled(!code.isEmpty());
}

void PicturePane::SetPlaying(bool playing) { play_->setChecked(playing); }

}  // namespace pelorin::browser::qt
