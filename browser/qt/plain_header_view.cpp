#include "browser/qt/plain_header_view.h"

#include <QStyleOptionHeaderV2>

namespace pelorin::browser::qt {

PlainHeaderView::PlainHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
  setHighlightSections(false);
}

QSize PlainHeaderView::sectionSizeFromContents(int logical_index) const {
  // A header that highlights sections, shows a sort indicator, or whose model gives a section
  // its own size, font or icon is the toolkit's to measure.
  if (highlightSections() || isSortIndicatorShown()) {
    return QHeaderView::sectionSizeFromContents(logical_index);
  }
  for (const int role : {Qt::SizeHintRole, Qt::FontRole, Qt::DecorationRole}) {
    if (model()->headerData(logical_index, orientation(), role).isValid()) {
      return QHeaderView::sectionSizeFromContents(logical_index);
    }
  }
  ensurePolished();
  QStyleOptionHeaderV2 option;
  initStyleOption(&option);  // the header's own font
  option.section = logical_index;
  option.text = model()->headerData(logical_index, orientation(), Qt::DisplayRole).toString();
  return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

}  // namespace pelorin::browser::qt
