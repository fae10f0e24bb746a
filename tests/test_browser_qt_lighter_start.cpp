// Work the window's start leaves out, headless: the monster list's header measures its sections
// in the font it draws them with (the toolkit measures them in bold, loading a bold font only to
// measure), and the grid does not place its cells again when only its scroll bar comes.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include "browser/model/browser_model.h"
#include "browser/qt/plain_header_view.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/thumbnail_grid.h"
#include "browser/tables/monster_texts.h"

namespace pelorin::browser::qt {
namespace {

class NoView : public BrowserView {
 public:
  void ArchiveListChanged() override {}
  void ArchiveShown() override {}
  void ThumbnailReady(std::int64_t) override {}
  void PictureReady(std::int64_t) override {}
  void SelectionChanged() override {}
  void ScrollTo(std::int64_t) override {}
  void TableChanged() override {}
};

// Counts the grid's layouts of its cells (not those of an empty grid).
class CountingGrid : public ThumbnailGridView {
 public:
  using ThumbnailGridView::ThumbnailGridView;
  void doItemsLayout() override {
    if (model()->rowCount() > 0) ++layouts;
    ThumbnailGridView::doItemsLayout();
  }
  int layouts = 0;
};

}  // namespace

class BrowserQtLighterStartTest : public QObject {
  Q_OBJECT

 private:
  QStandardItemModel model_{0, 4};

 private slots:
  void initTestCase() {
    // The monster list's columns, and a longer Latin one: the toolkit's bold measurement is
    // widest there.
    const QStringList titles{Q(texts::kPositionColumn), Q(texts::kNameColumn),
                             Q(texts::kCodeColumn), QStringLiteral("Picture width")};
    model_.setHorizontalHeaderLabels(titles);
  }

  void theHeaderIsAsTallAsTheToolkitsAndItsSectionsHoldTheirTitles() {
    QHeaderView toolkit(Qt::Horizontal);
    toolkit.setModel(&model_);
    PlainHeaderView plain(Qt::Horizontal);
    plain.setModel(&model_);
    QVERIFY(!plain.highlightSections());
    // The window looks the same: the header's height is what the toolkit's measure gives.
    QCOMPARE(plain.sizeHint().height(), toolkit.sizeHint().height());
    for (int section = 0; section < model_.columnCount(); ++section) {
      const QString title = model_.headerData(section, Qt::Horizontal).toString();
      QVERIFY2(plain.sectionSizeHint(section) > plain.fontMetrics().horizontalAdvance(title),
               qPrintable(title));
      QVERIFY2(plain.sectionSizeHint(section) <= toolkit.sectionSizeHint(section),
               qPrintable(title));
    }
  }

  void aHeaderThatHighlightsMeasuresInBoldAsTheToolkitDoes() {
    QHeaderView toolkit(Qt::Horizontal);
    toolkit.setModel(&model_);
    PlainHeaderView plain(Qt::Horizontal);
    plain.setModel(&model_);
    plain.setHighlightSections(true);
    for (int section = 0; section < model_.columnCount(); ++section) {
      QCOMPARE(plain.sectionSizeHint(section), toolkit.sectionSizeHint(section));
    }
    // The Latin title is measurably wider in bold than in the regular font.
    PlainHeaderView unhighlighted(Qt::Horizontal);
    unhighlighted.setModel(&model_);
    QVERIFY(unhighlighted.sectionSizeHint(3) < plain.sectionSizeHint(3));
  }

  void theGridPlacesItsCellsOnceWhenOnlyItsScrollBarComes() {
    NoView view;
    BrowserOptions options;
    options.first_paint_wait = std::chrono::milliseconds(0);
    BrowserModel model(
        view, [](std::function<void()> task) { task(); }, options);
    CountingGrid grid(model);
    const QSize cell = ThumbnailDelegate::CellSize();
    // Three and a half columns: the scroll bar's width does not change how many fit.
    grid.resize(cell.width() * 7 / 2, cell.height() * 3);
    grid.listModel()->Reset(10000);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
    QTest::qWait(300);  // past the list's delayed relayout after a resize
    QCOMPARE(grid.layouts, 1);
    const QRect fourth = grid.visualRect(grid.model()->index(3, 0));
    QCOMPARE(fourth.topLeft(), QPoint(0, cell.height()));

    // Wider by two cells: the cells wrap again, five to a row.
    grid.resize(grid.width() + 2 * cell.width(), grid.height());
    QTRY_COMPARE(grid.layouts, 2);
    QCOMPARE(grid.visualRect(grid.model()->index(3, 0)).topLeft(), QPoint(3 * cell.width(), 0));
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtLighterStartTest)
#include "test_browser_qt_lighter_start.moc"
