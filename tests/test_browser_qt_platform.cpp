// The picture browser's Qt window and its platform, headless: the first size against the
// screen, the place kept between runs, the wheel's rows, dragging a large picture, and Qt's own
// texts in Chinese.
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "browser/qt/drag_to_pan.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/qt_translations.h"
#include "browser_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser::qt {
namespace {

using testing::MapStore;

}  // namespace

class BrowserQtPlatformTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::filesystem::path folder_;
  MapStore store_;
  std::unique_ptr<PicturesWindow> window_;

  void StartWindow() {
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(folder_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void Remember(int x, int y, int width, int height) {
    store_.values["window/x"] = std::to_string(x);
    store_.values["window/y"] = std::to_string(y);
    store_.values["window/width"] = std::to_string(width);
    store_.values["window/height"] = std::to_string(height);
  }
  QRect FreeArea() const { return window_->screen()->availableGeometry(); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    folder_ = PathOf(dir_.path()) / "Data";
    testing::WriteFixtureFolder(folder_);
  }

  void init() { store_.values.clear(); }
  void cleanup() { window_.reset(); }

  void theFirstSizeFitsTheScreensFreeArea() {
    StartWindow();
    const QRect free_area = FreeArea();
    QVERIFY2(free_area.width() < 1100 || free_area.height() < 720,
             "the test screen is too large to show the fitting");
    QVERIFY(window_->width() <= free_area.width());
    QVERIFY(window_->height() <= free_area.height());
    // A remembered size from a larger screen is fitted too.
    window_.reset();
    Remember(10, 10, 3000, 2000);
    StartWindow();
    QVERIFY(window_->width() <= FreeArea().width());
    QVERIFY(window_->height() <= FreeArea().height());
  }

  void aPlaceOnScreenIsRestoredAndOneOffEveryScreenIsNot() {
    Remember(50, 40, 640, 400);
    StartWindow();
    QCOMPARE(window_->pos(), QPoint(50, 40));
    QCOMPARE(window_->size(), QSize(640, 400));
    window_.reset();

    // Saved before the window manager placed the window: above the screen, its middle on it or
    // not; on a screen that has gone; all but a sliver off to the left.
    for (const QPoint place :
         {QPoint(100, -100), QPoint(0, -600), QPoint(5000, 40), QPoint(-620, 40)}) {
      Remember(place.x(), place.y(), 640, 400);
      StartWindow();
      const QRect free_area = FreeArea();
      QVERIFY2(window_->pos() != place,
               qPrintable(QString("at %1, %2").arg(place.x()).arg(place.y())));
      QVERIFY(window_->pos().y() >= free_area.top());
      QVERIFY(window_->pos().x() + 100 <= free_area.right());
      window_.reset();
    }
  }

  void thePlaceIsSavedOnceTheWindowWasPlacedNotAtStart() {
    StartWindow();
    QVERIFY(!store_.values.contains("window/x"));
    QCOMPARE(store_.values["last_folder"], PathToUtf8(folder_));
    window_->move(120, 70);
    window_->resize(660, 410);
    QTRY_COMPARE(store_.values["window/x"], std::string("120"));
    QCOMPARE(store_.values["window/y"], std::string("70"));
    QCOMPARE(store_.values["window/width"], std::string("660"));
    QCOMPARE(store_.values["window/height"], std::string("410"));
    // Closing saves the place too, without waiting.
    window_->move(90, 60);
    window_->close();
    QCOMPARE(store_.values["window/x"], std::string("90"));
  }

  void aWheelNotchScrollsTheSystemsNumberOfRows() {
    Remember(0, 0, 640, 420);
    StartWindow();
    ThumbnailGridView* grid = window_->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() >= 2 * ThumbnailDelegate::CellSize().height());
    const int row = ThumbnailDelegate::CellSize().height();
    const QPoint middle = grid->viewport()->rect().center();
    for (const int lines : {1, 2}) {
      QApplication::setWheelScrollLines(lines);
      bar->setValue(0);
      QWheelEvent notch(middle, grid->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(grid->viewport(), &notch);
      QCOMPARE(bar->value(), lines * row);
    }
    QApplication::setWheelScrollLines(3);
  }

  void aLargePictureFollowsTheMouseWhenDragged() {
    // A picture larger than its pane follows the mouse while the left button drags it.
    QScrollArea area;
    auto* picture = new QWidget;
    picture->setFixedSize(1000, 800);
    area.setWidget(picture);
    area.resize(300, 200);
    new DragToPan(area);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.horizontalScrollBar()->setValue(100);
    area.verticalScrollBar()->setValue(50);
    // Pressed and moved on the picture itself, as a person would.
    const QPoint start = picture->mapFrom(area.viewport(), QPoint(150, 100));
    QTest::mousePress(picture, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(30, 20)),
                     QPointF(picture->mapToGlobal(start - QPoint(30, 20))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QCOMPARE(area.horizontalScrollBar()->value(), 130);
    QCOMPARE(area.verticalScrollBar()->value(), 70);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, start - QPoint(30, 20));
    // Released, the mouse no longer moves it.
    QMouseEvent after(QEvent::MouseMove, QPointF(start), QPointF(picture->mapToGlobal(start)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &after);
    QCOMPARE(area.horizontalScrollBar()->value(), 130);
  }

  void qtsOwnTextsFollowTheUsersLanguage() {
    QCOMPARE(QFileDialog::tr("Look in:"), QString("Look in:"));
    QVERIFY(InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    const QString look_in = QFileDialog::tr("Look in:");
    QVERIFY2(look_in != "Look in:" && look_in.contains(QString::fromUtf8("查")),
             qPrintable(look_in));
    // A language Qt has no texts for keeps them English.
    QVERIFY(!InstallQtTranslations(QLocale(QLocale::Yoruba, QLocale::Nigeria)));
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtPlatformTest)
#include "test_browser_qt_platform.moc"
