/*
 * A table model over a MonsterSession: each view row maps through the session's shown() list to an
 * index into rows(), and data gives each column's text, alignment, colour, font, tooltip or icon
 * for that row. Sorting and Reset wrap the session's changes in a model reset, so views read every
 * row again.
 */
#include "browser/qt/monster_list_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "browser/qt/picture_painting.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_texts.h"

namespace pelorin::browser::qt {
namespace {

// Dark red for the missing-picture text, grey for NULL codes, pale yellow behind shared codes.
const QColor kMissingText(0xB0, 0x20, 0x20);
const QColor kNullText(0x80, 0x80, 0x80);
const QColor kSharedCodeBack(0xFF, 0xF0, 0xB0);

}  // namespace

MonsterListModel::MonsterListModel(MonsterSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int MonsterListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invalid root has rows.
  return parent.isValid() ? 0 : static_cast<int>(session_.shown().size());
}

int MonsterListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

const MonsterRow* MonsterListModel::RowAt(int row) const {
  // Example: with shown() = {4, 9}, view row 1 gives rows()[9]; row 2 or -1 gives null.
  if (row < 0 || static_cast<std::size_t>(row) >= session_.shown().size()) return nullptr;
  return &session_.rows()[session_.shown()[static_cast<std::size_t>(row)]];
}

QVariant MonsterListModel::data(const QModelIndex& index, int role) const {
  const MonsterRow* row = RowAt(index.row());
  if (row == nullptr) return {};
  const bool missing = PictureMissing(row->look);
  switch (index.column()) {
    case kPosition:
      if (role == Qt::DisplayRole) return QString::number(row->position);
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      break;
    case kName:
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return Q(row->name);
      break;
    case kCode:
      if (role == Qt::DisplayRole) return Q(texts::MonsterCodeColumnText(*row));
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      // A NULL code is grey and italic, a shared code bold on yellow with a tooltip naming the
      // others; the font is returned only when one of these applies, so other rows keep the view's
      // font.
      if (role == Qt::ForegroundRole && !row->code) return QBrush(kNullText);
      if (role == Qt::BackgroundRole && row->SharesCode()) return QBrush(kSharedCodeBack);
      if (role == Qt::FontRole && (row->SharesCode() || !row->code)) {
        QFont font;
        font.setBold(row->SharesCode());
        font.setItalic(!row->code);
        return font;
      }
      if (role == Qt::ToolTipRole && row->SharesCode()) {
        return Q(texts::SharedCodeText(*row->code, row->others_with_code));
      }
      break;
    case kPicture:
      // A found picture is shown as an icon with its place as the tooltip; a missing one as red
      // text with the CodeLookText tooltip.
      if (role == Qt::DecorationRole && !missing) return ImageOf(session_.Icon(*row));
      if (role == Qt::DisplayRole && missing) return Q(texts::kPictureMissing);
      if (role == Qt::ForegroundRole && missing) return QBrush(kMissingText);
      if (role == Qt::ToolTipRole) {
        return missing ? Q(texts::CodeLookText(*row)) : Q(texts::PlaceText(*row->picture));
      }
      break;
    default:
      break;
  }
  return {};
}

QVariant MonsterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Checked before the display-only test below, so the code header alone also has a tooltip.
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == kCode) {
    return Q(texts::kCodeColumnTip);  // what the yellow mark of a shared code means
  }
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kPosition:
      return Q(texts::kPositionColumn);
    case kName:
      return Q(texts::kNameColumn);
    case kCode:
      return Q(texts::kCodeColumn);
    case kPicture:
      return Q(texts::kPictureColumn);
    default:
      return {};
  }
}

void MonsterListModel::sort(int column, Qt::SortOrder order) {
  // The picture column is ignored; any column other than name and code sorts by position.
  if (column == kPicture) return;
  const MonsterColumn by = column == kName   ? MonsterColumn::Name
                           : column == kCode ? MonsterColumn::Code
                                             : MonsterColumn::Position;
  // Sorting moves every row, so the model is reset rather than rows moved.
  beginResetModel();
  session_.SortBy(by, order == Qt::DescendingOrder);
  endResetModel();
}

void MonsterListModel::Reset() {
  beginResetModel();
  endResetModel();
}

}  // namespace pelorin::browser::qt
