#include "browser/qt/thumbnail_grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "browser/pictures/code_block.h"
#include "browser/pictures/grid_navigation.h"
#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"

namespace pelorin::browser::qt {
namespace {

constexpr int kPadding = 4;
constexpr int kCaptionHeight = 16;
constexpr int kBlockDividerWidth = 3;

std::optional<NavigationKey> NavigationKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return NavigationKey::Left;
    case Qt::Key_Right:
      return NavigationKey::Right;
    case Qt::Key_Up:
      return NavigationKey::Up;
    case Qt::Key_Down:
      return NavigationKey::Down;
    case Qt::Key_PageUp:
      return NavigationKey::PageUp;
    case Qt::Key_PageDown:
      return NavigationKey::PageDown;
    case Qt::Key_Home:
      return NavigationKey::Home;
    case Qt::Key_End:
      return NavigationKey::End;
    default:
      return std::nullopt;
  }
}

}  // namespace

int ThumbnailListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
    return QString::number(index.row());
  return {};
}

void ThumbnailListModel::Reset(std::int64_t slot_count) {
  beginResetModel();
  rows_ =
      static_cast<int>(std::clamp<std::int64_t>(slot_count, 0, std::numeric_limits<int>::max()));
  endResetModel();
}

void ThumbnailListModel::CellChanged(std::int64_t slot) {
  if (slot < 0 || slot >= rows_) return;
  const QModelIndex cell = index(static_cast<int>(slot));
  emit dataChanged(cell, cell, {Qt::DecorationRole});
}

ThumbnailDelegate::ThumbnailDelegate(BrowserModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), checkerboard_(CheckerboardBrush(6)) {}

QSize ThumbnailDelegate::CellSize() {
  return {kThumbnailSide + 2 * kPadding, kThumbnailSide + 2 * kPadding + kCaptionHeight};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return CellSize();
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const std::int64_t slot = index.row();
  const QRect cell = option.rect;
  const bool selected = model_.selection() == slot;
  painter->save();
  if (selected) painter->fillRect(cell, option.palette.highlight());

  const QRect box(cell.left() + kPadding, cell.top() + kPadding, kThumbnailSide, kThumbnailSide);
  const std::shared_ptr<const Thumbnail> thumbnail = model_.ThumbnailAt(slot);
  if (!thumbnail) {
    painter->fillRect(box, QColor(0xEE, 0xEE, 0xEE));  // still being decoded
  } else if (thumbnail->state == archive::SlotState::Picture) {
    const QImage image = ImageOf(thumbnail);
    const QRect picture(box.left() + (box.width() - image.width()) / 2,
                        box.top() + (box.height() - image.height()) / 2, image.width(),
                        image.height());
    painter->fillRect(picture, checkerboard_);
    painter->drawImage(picture.topLeft(), image);
  } else if (thumbnail->state == archive::SlotState::Empty) {
    painter->setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 1, Qt::DashLine));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->drawText(box, Qt::AlignCenter, Q(texts::kEmptySlot));
  } else {
    painter->fillRect(box, QColor(0xFF, 0xE8, 0xE8));
    painter->setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
    painter->drawLine(box.topLeft() + QPoint(8, 8), box.bottomRight() - QPoint(8, 8));
    painter->drawLine(box.topRight() + QPoint(-8, 8), box.bottomLeft() + QPoint(8, -8));
    painter->drawText(box, Qt::AlignHCenter | Qt::AlignBottom, Q(texts::kDamagedSlot));
  }

  // A block's first picture: a divider on the cell's left and the block's code.
  if (const std::optional<int> code = CodeStartingAt(
          model_.table().table, model_.current_archive_number(), slot, model_.slot_count())) {
    const QColor mark(0xE0, 0x80, 0x00);
    painter->fillRect(QRect(cell.left(), cell.top(), kBlockDividerWidth, cell.height()), mark);
    const QString text = Q(texts::BlockStartMark(*code));
    QFont small = painter->font();
    small.setPixelSize(11);
    painter->setFont(small);
    const QRect tag(cell.left() + kBlockDividerWidth, cell.top(),
                    QFontMetrics(small).horizontalAdvance(text) + 6, 15);
    painter->fillRect(tag, mark);
    painter->setPen(Qt::white);
    painter->drawText(tag, Qt::AlignCenter, text);
    painter->setFont(option.font);
  }

  const QRect caption(cell.left(), box.bottom() + 1, cell.width(), kCaptionHeight + kPadding);
  painter->setPen(selected ? option.palette.highlightedText().color()
                           : option.palette.text().color());
  painter->drawText(caption, Qt::AlignCenter, QString::number(slot));
  painter->restore();
}

ThumbnailGridView::ThumbnailGridView(BrowserModel& model, QWidget* parent)
    : QListView(parent), model_(model), list_model_(new ThumbnailListModel(this)) {
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSpacing(0);
  setGridSize(ThumbnailDelegate::CellSize());
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // One wheel notch scrolls as many rows as the system's setting has lines.
  verticalScrollBar()->setSingleStep(ThumbnailDelegate::CellSize().height());
  setItemDelegate(new ThumbnailDelegate(model_, this));
  setModel(list_model_);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ReportVisibleCells(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ReportVisibleCells(); });
  connect(this, &QListView::pressed, this, [this](const QModelIndex& cell) {
    if (cell.isValid()) model_.Select(cell.row());
  });
}

QSize ThumbnailGridView::minimumSizeHint() const {
  const QSize cell = ThumbnailDelegate::CellSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int frame = 2 * frameWidth();
  return {cell.width() + bar + frame, cell.height() + frame};
}

void ThumbnailGridView::ReportVisibleCells() {
  const QSize cell = ThumbnailDelegate::CellSize();
  GridShape shape;
  shape.count = model_.slot_count();
  shape.columns = std::max(1, viewport()->width() / cell.width());
  shape.visible_rows = std::max(1, viewport()->height() / cell.height());
  model_.SetGridShape(shape.columns, shape.visible_rows);
  model_.SetVisibleRange(
      VisibleCells(shape, verticalScrollBar()->value(), viewport()->height(), cell.height()));
}

void ThumbnailGridView::ScrollToSlot(std::int64_t slot) {
  if (slot < 0 || slot >= list_model_->rowCount()) return;
  const QModelIndex cell = list_model_->index(static_cast<int>(slot));
  executeDelayedItemsLayout();  // a grid just filled has not placed its cells yet
  // A jump far away puts the cell in the middle; a step to a neighbour scrolls no more than
  // needed. (Asked before the current index moves, which scrolls by itself.)
  const bool on_screen = viewport()->rect().intersects(visualRect(cell));
  scrollTo(cell,
           on_screen ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
  setCurrentIndex(cell);
  viewport()->update();
}

void ThumbnailGridView::keyPressEvent(QKeyEvent* event) {
  const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                     (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (event->matches(QKeySequence::Copy) || enter) {
    emit copyRequested();
    return;
  }
  const bool command =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (const std::optional<NavigationKey> key = NavigationKeyOf(event->key()); key && !command) {
    model_.PressKey(*key);
    return;
  }
  // Everything else belongs to the window; the list's own type-to-search and selection keys
  // would move a cursor the browser model does not know.
  event->ignore();
}

void ThumbnailGridView::resizeEvent(QResizeEvent* event) {
  // The list wraps its cells within the widest its viewport can be, as if the scroll bar were
  // shown. When only the scroll bar comes or goes, that width and every cell's place stay the
  // same, and the list's own relayout of all the archive's cells (at the next paint, or a tenth
  // of a second later) would only place them again where they are.
  const int wrap_width = maximumViewportSize().width();
  if (wrap_width == std::exchange(wrap_width_, wrap_width)) {
    QAbstractItemView::resizeEvent(event);
  } else {
    QListView::resizeEvent(event);
  }
  ReportVisibleCells();
}

void ThumbnailGridView::paintEvent(QPaintEvent* event) {
  // The window's first frame waits a moment for the first screen's thumbnails, which the
  // workers began while the window was shown, rather than showing them a frame later.
  if (!std::exchange(painted_, true)) {
    model_.AwaitVisibleThumbnails(model_.options().first_paint_wait);
  }
  emit cellsPainting();
  QListView::paintEvent(event);
}

}  // namespace pelorin::browser::qt
