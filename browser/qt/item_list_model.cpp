/*
 * Presents an ItemSession's shown rows as a flat table. Each view row is mapped through shown()
 * into rows(), and data answers per column and role from the row and the session's icon. Sorting
 * is handed to the session inside a model reset, after which sorted is emitted.
 */
#include "browser/qt/item_list_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/item_texts.h"
#include "browser/tables/monster_texts.h"

namespace pelorin::browser::qt {
namespace {

// Red marks a missing picture's text; grey marks an item whose looks value is absent.
const QColor kMissingText(0xB0, 0x20, 0x20);
const QColor kNullText(0x80, 0x80, 0x80);

}  // namespace

ItemListModel::ItemListModel(ItemSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(session_.shown().size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

const ItemRow* ItemListModel::RowAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= session_.shown().size()) return nullptr;
  // shown() holds indices into rows() in view order. An out-of-range view row gives null, which
  // data turns into an empty value.
  return &session_.rows()[session_.shown()[static_cast<std::size_t>(row)]];
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  const ItemRow* row = RowAt(index.row());
  if (row == nullptr) return {};
  // The icon is fetched only for the picture column, and only when the row's bag picture is not
  // known to be missing. The missing flag then covers both that case and a null icon.
  const std::shared_ptr<const Thumbnail> icon =
      index.column() == kPicture && !row->BagPictureMissing() ? session_.Icon(*row) : nullptr;
  const bool missing = index.column() == kPicture && icon == nullptr;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  switch (index.column()) {
    case kPosition:
      if (role == Qt::DisplayRole) return QString::number(row->position);
      if (role == Qt::TextAlignmentRole) return int(right);
      break;
    case kName:
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return Q(row->name);
      break;
    case kStdMode:
      if (role == Qt::DisplayRole) return Q(texts::MonsterCodeText(row->std_mode));
      if (role == Qt::TextAlignmentRole) return int(right);
      break;
    case kLooks:
      if (role == Qt::DisplayRole) return Q(texts::ItemLooksText(*row));
      if (role == Qt::TextAlignmentRole) return int(right);
      // A row with no looks value shows its looks in grey italics.
      if (role == Qt::ForegroundRole && !row->looks) return QBrush(kNullText);
      if (role == Qt::FontRole && !row->looks) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      break;
    case kPicture:
      if (role == Qt::DecorationRole && !missing) return ImageOf(icon);
      if (role == Qt::DisplayRole && missing) return Q(texts::kPictureMissing);
      if (role == Qt::ForegroundRole && missing) return QBrush(kMissingText);
      // The picture tooltip lists the row's pictures only when looks is set.
      if (role == Qt::ToolTipRole && row->looks) return Q(texts::ItemPicturesLine(row->pictures));
      break;
    default:
      break;
  }
  return {};
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kPosition:
      return Q(texts::kPositionColumn);
    case kName:
      return Q(texts::kNameColumn);
    case kStdMode:
      return Q(texts::kStdModeColumn);
    case kLooks:
      return Q(texts::kLooksColumn);
    case kPicture:
      return Q(texts::kPictureColumn);
    default:
      return {};
  }
}

void ItemListModel::sort(int column, Qt::SortOrder order) {
  // The picture column, and any unknown column, sort by position.
  ItemColumn by = ItemColumn::Position;
  switch (column) {
    case kName:
      by = ItemColumn::Name;
      break;
    case kStdMode:
      by = ItemColumn::StdMode;
      break;
    case kLooks:
      by = ItemColumn::Looks;
      break;
    default:
      break;
  }
  // A full reset is used, since sorting can reorder every row.
  beginResetModel();
  session_.SortBy(by, order == Qt::DescendingOrder);
  endResetModel();
  emit sorted();
}

// Tells views that the session's rows changed wholesale.
void ItemListModel::Reset() {
  beginResetModel();
  endResetModel();
}

}  // namespace pelorin::browser::qt
