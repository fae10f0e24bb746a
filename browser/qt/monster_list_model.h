// The monster list's rows for a table view: position, name, code and the small picture of each
// monster the session shows, with NULL codes, shared codes and missing pictures marked.
#pragma once

#include <QAbstractTableModel>

#include "browser/tables/monster_session.h"

namespace pelorin::browser::qt {

class MonsterListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kPosition, kName, kCode, kPicture, kColumnCount };

  explicit MonsterListModel(MonsterSession& session, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The picture column keeps the order it has.
  void sort(int column, Qt::SortOrder order) override;

  // The session's rows changed: every row is drawn again.
  void Reset();
  // The session's row for a row of the view; null outside the rows shown.
  const MonsterRow* RowAt(int row) const;

 private:
  MonsterSession& session_;
};

}  // namespace pelorin::browser::qt
