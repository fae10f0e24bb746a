// A table header that never draws a section in bold (its sections are not highlighted) and so
// measures its sections in the font it draws them with. The toolkit's header measures every
// section in bold, for the highlighted sections it may draw, which loads a bold font and its
// Chinese fallback while the window is built only to be thrown away.
#pragma once

#include <QHeaderView>

namespace pelorin::browser::qt {

class PlainHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit PlainHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  QSize sectionSizeFromContents(int logical_index) const override;
};

}  // namespace pelorin::browser::qt
