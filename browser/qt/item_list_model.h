// The item list's rows for a table view: position, name, StdMode, Looks and the small bag
// picture of each item the session shows, with NULL and unreadable Looks and missing pictures
// marked. The header sorts by a column through the session.
#pragma once

#include <QAbstractTableModel>

#include "browser/tables/item_session.h"

namespace pelorin::browser::qt {

class ItemListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kPosition, kName, kStdMode, kLooks, kPicture, kColumnCount };

  explicit ItemListModel(ItemSession& session, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The picture column keeps the order it has.
  void sort(int column, Qt::SortOrder order) override;

  // The session's rows changed: every row is drawn again.
  void Reset();
  // The session's row for a row of the view; null outside the rows shown.
  const ItemRow* RowAt(int row) const;

 signals:
  // The order changed (the pane keeps the selected item in view).
  void sorted();

 private:
  ItemSession& session_;
};

}  // namespace pelorin::browser::qt
