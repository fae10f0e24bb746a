// The Qt window's first screen, headless: the grid's first paint already draws the thumbnails
// of the cells on screen, and the filter box's clear button, left out of the window's building,
// is there as soon as the box is used.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "browser/qt/monster_pane.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"
#include "browser_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser::qt {

using browser::testing::MapStore;

class BrowserQtFirstScreenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::filesystem::path folder_;
  MapStore store_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    folder_ = PathOf(dir_.path()) / "Data";
    testing::WriteFixtureFolder(folder_);
  }

  void theFirstPaintOfTheGridDrawsTheThumbnailsOnScreen() {
    // A wait long enough for any machine: the test is about what the first paint shows.
    BrowserOptions options;
    options.first_paint_wait = std::chrono::seconds(60);
    PicturesWindow window(store_, options);
    int paints = 0;
    IndexRange first_visible;
    std::int64_t first_missing = -1;
    connect(window.grid(), &ThumbnailGridView::cellsPainting, &window, [&] {
      if (paints++ > 0) return;
      first_visible = window.model().visible_range();
      for (std::int64_t index = first_visible.first; index < first_visible.end; ++index) {
        // The first archive shown is the model's first generation.
        if (!window.model().cache().Contains({1, index})) {
          first_missing = index;
          break;
        }
      }
    });
    window.Start(folder_);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(paints > 0);
    QVERIFY(first_visible.size() > 0);
    QCOMPARE(first_missing, -1);
  }

  void theFilterBoxGetsItsClearButtonWhenFirstUsed() {
    PicturesWindow window(store_);
    window.Start(folder_);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit* typed_into = window.monsters()->filterBox();
    typed_into->setText(QStringLiteral("鹿"));
    QVERIFY(typed_into->isClearButtonEnabled());

    PicturesWindow other(store_);
    other.Start(folder_);
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QLineEdit* focused = other.monsters()->filterBox();
    QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(focused, &focus_in);
    QVERIFY(focused->isClearButtonEnabled());
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtFirstScreenTest)
#include "test_browser_qt_first_screen.moc"
