// Work the window's start leaves out, headless: the monster list's header measures its sections
// in the font it draws them with (the toolkit measures them in bold, loading a bold font only to
// measure), and the font configuration read beside the toolkit's start.
#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include "browser/monster_texts.h"
#include "browser/qt/font_configuration.h"
#include "browser/qt/plain_header_view.h"
#include "browser/qt/qt_convert.h"

namespace pelorin::browser::qt {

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

  void theFontConfigurationIsReadWhetherOrNotItIsWaitedFor() {
    {
      FontConfigurationReading unwaited;  // ends with the thread joined, not terminated
    }
    FontConfigurationReading reading;
    reading.Wait();
    reading.Wait();
    QVERIFY(!QFontDatabase::families().isEmpty());
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtLighterStartTest)
#include "test_browser_qt_lighter_start.moc"
