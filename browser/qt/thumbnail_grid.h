// The middle of the window: every slot of the shown archive as a cell of a list view in icon
// mode, over a virtual model (no widget per cell). Cells draw what the browser model holds;
// keys and clicks go to the browser model.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <cstdint>

#include "browser/model/browser_model.h"

namespace pelorin::browser::qt {

// Rows are slots; the model holds no data of its own.
class ThumbnailListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ThumbnailListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Reset(std::int64_t slot_count);
  void CellChanged(std::int64_t slot);

 private:
  int rows_ = 0;
};

class ThumbnailDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ThumbnailDelegate(BrowserModel& model, QObject* parent = nullptr);
  static QSize CellSize();
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  BrowserModel& model_;
  QBrush checkerboard_;
};

class ThumbnailGridView : public QListView {
  Q_OBJECT
 public:
  ThumbnailGridView(BrowserModel& model, QWidget* parent = nullptr);
  ThumbnailListModel* listModel() const { return list_model_; }

  // Tells the browser model the grid's shape and the cells now on screen.
  void ReportVisibleCells();
  void ScrollToSlot(std::int64_t slot);
  // A column of cells and its scroll bar: the grid is never narrower, at any scale, so that no
  // thumbnail is cut.
  QSize minimumSizeHint() const override;

 signals:
  void copyRequested();  // Ctrl+C or Enter
  // A paint is about to draw the cells, after any wait for their thumbnails (for measurements).
  void cellsPainting();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  BrowserModel& model_;
  ThumbnailListModel* list_model_;
  bool painted_ = false;
  int wrap_width_ = -1;  // the width the cells wrap within, at the last resize
};

}  // namespace pelorin::browser::qt
