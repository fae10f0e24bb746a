// The picture browser's Qt window, headless: it opens a written fixture folder, shows the
// archives and thumbnails, and a click, a key or the go-to box selects a picture whose code is
// shown and copied.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "browser/pictures/picture_zoom.h"
#include "browser/qt/picture_painting.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/thumbnail_grid.h"
#include "browser_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser::qt {
namespace {

using testing::MapStore;

}  // namespace

class BrowserQtWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::filesystem::path folder_;
  MapStore store_;
  std::unique_ptr<PicturesWindow> window_;

  QPoint CellCentre(int slot) {
    return window_->grid()->visualRect(window_->grid()->model()->index(slot, 0)).center();
  }
  void ClickCell(int slot) {
    QTest::mouseClick(window_->grid()->viewport(), Qt::LeftButton, {}, CellCentre(slot));
  }
  QString CodeShown() const { return window_->pane()->codeLabel()->text(); }
  // The anchor the picture shown was placed around: its top-left on the stage minus its
  // offsets.
  QPoint AnchorShown() const {
    const PictureCanvas* canvas = window_->pane()->canvas();
    const StagePoint origin = canvas->PictureOrigin();
    return {origin.x - canvas->picture()->x, origin.y - canvas->picture()->y};
  }
  bool FullPictureShown(std::int64_t index) const {
    const auto& shown = window_->pane()->canvas()->picture();
    return shown && shown == window_->model().FullPicture(index);
  }
  // Drags `data` over the window and drops it; tells whether the window took the drag.
  bool DragAndDrop(const QMimeData& data) {
    const QPoint centre = window_->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    return drop.isAccepted();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    folder_ = PathOf(dir_.path()) / "Data";
    testing::WriteFixtureFolder(folder_);
  }

  void init() {
    store_.values.clear();
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(folder_);
    // Large enough for the grid to show the fixture's first two blocks beside a picture pane
    // with all its controls: the window's own first size is fitted to the offscreen screen,
    // which is smaller.
    window_->resize(1100, 720);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(!window_->model().LoadTable(folder_ / "fixture-table.txt"));
  }

  void cleanup() { window_.reset(); }

  void opensTheFolderAndListsItsArchives() {
    QCOMPARE(window_->windowTitle(), QString("Mon1 — Pelorin 图库"));
    QListWidget* list = window_->archiveList();
    QCOMPARE(list->count(), 3);
    // Pictures and slots apart once the thread that counts them has been through.
    QTRY_COMPARE(list->item(1)->text(), QString("Mon2  WZL 8 位 · 25 张图片 / 25 个位置"));
    QCOMPARE(list->item(0)->text(), QString("Mon1  WIL 8 位 · 29 张图片 / 30 个位置"));
    QCOMPARE(window_->slotCountLabel()->text(), QString("29 张图片 / 30 个位置"));
    QCOMPARE(
        list->item(2)->text(),
        QString("Mon3  无法读取：Mon3.wil 不是 WIL 图片文件（只有 14 字节，文件头就要 60 字节）"));
    QVERIFY(list->item(2)->foreground().color() != list->item(0)->foreground().color());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(window_->tableChooser()->currentText(), QString("fixture-table.txt"));
    // The built-in tables are named as a user says them, with what each one does.
    QComboBox* tables = window_->tableChooser();
    QCOMPARE(tables->itemText(2), QString("经典"));
    QCOMPARE(tables->itemData(2).toString(), QString("classic"));
    for (int row = 0; row < 3; ++row) {
      QVERIFY(tables->itemData(row, Qt::ToolTipRole).toString().contains("外观"));
    }
    QCOMPARE(tables->toolTip(), QPath(folder_ / "fixture-table.txt"));
    window_->model().ChooseBuiltinTable("classic");
    QCOMPARE(tables->currentText(), QString("经典"));
    QVERIFY(tables->toolTip().startsWith("经典表："));
    // With no picture selected, the caption above the code names the table just chosen.
    QVERIFY(!window_->model().selection());
    QCOMPARE(window_->pane()->captionLabel()->text(), QString("外观代码（经典表）"));
    QCOMPARE(window_->pane()->codeLabel()->text(), QString("—"));
    QCOMPARE(window_->grid()->model()->rowCount(), 30);
  }

  // Whatever the scale: dragging a divider to the end, or making the window tiny, leaves the grid
  // a whole column (no thumbnail cut, no sideways scroll bar) and the picture pane whole.
  void theGridAndThePicturePaneKeepTheirRoom() {
    QSplitter* splitter = window_->splitter();
    QWidget* pane = window_->pane();
    const int cell = ThumbnailDelegate::CellSize().width();
    const auto whole = [&](const char* after) {
      QCoreApplication::processEvents();
      QVERIFY2(window_->grid()->viewport()->width() >= cell, after);
      QVERIFY2(!window_->grid()->horizontalScrollBar()->isVisible(), after);
      QVERIFY2(pane->width() >= pane->minimumSizeHint().width(), after);
      QVERIFY2(pane->isVisible(), after);
    };
    const auto drag = [&](int handle, int to_x) {
      QSplitterHandle* bar = splitter->handle(handle);
      const QPoint middle = bar->rect().center();
      QTest::mousePress(bar, Qt::LeftButton, {}, middle);
      QMouseEvent move(QEvent::MouseMove, middle + QPoint(to_x - bar->x(), 0),
                       bar->mapToGlobal(middle + QPoint(to_x - bar->x(), 0)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(bar, &move);
      QTest::mouseRelease(bar, Qt::LeftButton, {}, middle + QPoint(to_x - bar->x(), 0));
    };
    drag(2, splitter->width());  // the picture pane's divider to the right end
    whole("the picture pane's divider dragged right");
    drag(1, splitter->width());  // the grid's divider to the right end
    whole("the grid's divider dragged right");
    drag(1, 0);
    whole("the grid's divider dragged left");
    window_->resize(400, 300);
    whole("the window made 400 x 300");
    QVERIFY(window_->width() > 400);
  }

  void thumbnailsArriveForTheCellsOnScreen() {
    QTRY_VERIFY_WITH_TIMEOUT(window_->model().ThumbnailAt(0) && window_->model().ThumbnailAt(9),
                             10000);
    // The grid lays out cells where the model thinks they are: row by row, one cell size apart.
    const int columns = window_->model().grid_shape().columns;
    QVERIFY(columns > 1);
    const QRect first = window_->grid()->visualRect(window_->grid()->model()->index(0, 0));
    const QRect below = window_->grid()->visualRect(window_->grid()->model()->index(columns, 0));
    QCOMPARE(below.left(), first.left());
    QCOMPARE(below.top() - first.top(), ThumbnailDelegate::CellSize().height());
    QVERIFY(window_->model().visible_range().Contains(columns));
  }

  void clickShowsTheCodeAndCtrlCCopiesIt() {
    ClickCell(13);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(13));
    QCOMPARE(CodeShown(), QString("1"));
    QVERIFY(window_->pane()->detailsLabel()->text().contains("尺寸 21×9"));
    QVERIFY(window_->pane()->copyButton()->isEnabled());

    QApplication::clipboard()->clear();
    QTest::keyClick(window_->grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("1"));

    QTest::keyClick(window_->grid(), Qt::Key_Right);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(14));
    ClickCell(25);
    QCOMPARE(CodeShown(), QString("2"));
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->pane()->copyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString("2"));

    // The full picture reaches the pane at its real size, on the stage of its run 20..29:
    // picture i is 8 + i wide at (-i, i), so the stage runs from x -29 to 8 and from y 20 down.
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(25), 10000);
    QCOMPARE(window_->pane()->canvas()->width(), 37);
    QCOMPARE(AnchorShown(), QPoint(29, -20));
    window_->pane()->zoomChooser()->setCurrentIndex(2);
    QCOMPARE(window_->pane()->canvas()->width(), 3 * 37);
    // Fit: the largest whole zoom at which the stage fits the pane.
    QComboBox* zoom = window_->pane()->zoomChooser();
    zoom->setCurrentIndex(zoom->findText("适应窗口"));
    const QSize area = window_->pane()->scrollArea()->maximumViewportSize();
    QCOMPARE(window_->pane()->canvas()->scale(),
             FitScale(37, window_->model().play_stage().height, area.width(), area.height()));
    QVERIFY(window_->pane()->canvas()->scale() > 1);
    QVERIFY(window_->pane()->canvas()->width() <= area.width());

    // Enter in the grid copies the code too.
    ClickCell(3);
    QApplication::clipboard()->clear();
    QTest::keyClick(window_->grid(), Qt::Key_Return);
    QCOMPARE(QApplication::clipboard()->text(), QString("0"));
  }

  void theGridMarksWhereEachBlockBegins() {
    QTRY_VERIFY_WITH_TIMEOUT(window_->model().ThumbnailAt(11) != nullptr, 10000);
    const QColor mark(0xE0, 0x80, 0x00);
    const auto marked = [&](int slot) {
      const QImage grid = window_->grid()->viewport()->grab().toImage();
      const QRect cell = window_->grid()->visualRect(window_->grid()->model()->index(slot, 0));
      return grid.pixelColor(cell.left() + 1, cell.center().y()) == mark;
    };
    // The fixture table: blocks at 0, 10 and 20.
    QVERIFY(marked(0));
    QVERIFY(marked(10));
    QVERIFY(!marked(11));
    QVERIFY(!marked(19));
    // The marks stay where blocks begin: selecting a picture marks no other cell.
    ClickCell(13);
    QVERIFY(!marked(12));
    // Under 720 all of Mon1 is one block: one mark, at 0.
    window_->model().ChooseBuiltinTable("720");
    QVERIFY(marked(0));
    QVERIFY(!marked(10));
  }

  void goToKeepsTheFocusInItsBox() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->goToBox()->setFocus();
    window_->goToBox()->setText("12");
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(12));
    QVERIFY(window_->goToBox()->hasFocus());
    QVERIFY(!window_->goToBox()->hasSelectedText());
    // Ctrl+C there copies the code of the picture gone to; text selected by hand is the box's.
    QApplication::clipboard()->clear();
    QTest::keyClick(window_->goToBox(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("1"));
    window_->goToBox()->selectAll();
    QTest::keyClick(window_->goToBox(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("12"));
  }

  void goToACodeOpensItsArchive() {
    window_->goToBox()->setText("#11");
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
    QCOMPARE(window_->archiveList()->currentRow(), 1);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(5));
    QCOMPARE(CodeShown(), QString("11"));

    window_->goToBox()->setText("99");
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
    QCOMPARE(window_->lastProblem(), QString("序号 99 超出了范围：Mon2 只有 25 个位置（0 到 24）"));
    QCOMPARE(window_->statusBar()->currentMessage(),
             QString("序号 99 超出了范围：Mon2 只有 25 个位置（0 到 24）"));
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(5));

    // The next go-to that succeeds takes the message away.
    window_->goToBox()->setText("7");
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(7));
    QCOMPARE(window_->statusBar()->currentMessage(), QString());
  }

  void aTableFileErrorLastsUntilTheNextAction() {
    const auto table = folder_ / "second-table.txt";
    testing::WriteText(table, testing::kFixtureTable);
    QVERIFY(!window_->model().LoadTable(table));
    testing::WriteText(table, "1: 0 10 x\n");
    const int row = window_->tableChooser()->findText("second-table.txt");
    QVERIFY(row >= 0);
    emit window_->tableChooser()->activated(row);
    QCOMPARE(window_->statusBar()->currentMessage(),
             QString("代码表 second-table.txt 第 1 行第 9 列：应为代码块的第一张图片序号、“-” "
                     "或行尾，而不是“x”"));
    for (QMessageBox* box : window_->findChildren<QMessageBox*>()) box->close();
    ClickCell(3);
    QCOMPARE(window_->statusBar()->currentMessage(), QString());
    std::filesystem::remove(table);
  }

  void anUnreadableArchiveSaysWhyInTheStatusLineAndTheListStays() {
    QListWidget* list = window_->archiveList();
    const QRect refused = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, refused.center());
    QCOMPARE(
        window_->statusBar()->currentMessage(),
        QString("Mon3 无法读取：Mon3.wil 不是 WIL 图片文件（只有 14 字节，文件头就要 60 字节）"));
    QVERIFY(window_->findChildren<QMessageBox*>().isEmpty());
    QCOMPARE(window_->model().current_archive_number(), 1);
    // Once the click is over, the row shown is the one selected, as before the click.
    QTRY_COMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    QCOMPARE(list->currentRow(), 0);
  }

  void theNoteOfAFolderWithoutArchivesIsNoArchive() {
    const auto empty = folder_.parent_path() / "empty";
    std::filesystem::create_directories(empty);
    QVERIFY(window_->OpenPath(empty));
    QListWidget* list = window_->archiveList();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("此文件夹中没有怪物图库 (MonN)"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(window_->findChildren<QMessageBox*>().isEmpty());
    QCOMPARE(list->selectedItems().size(), 0);
    QCOMPARE(window_->lastProblem(), QString());
  }

  void theClientFolderOpensItsDataFolder() {
    QVERIFY(window_->OpenPath(folder_.parent_path()));
    QCOMPARE(window_->model().opened_path(), folder_);
    QCOMPARE(window_->statusBar()->currentMessage(),
             QString("所选文件夹中没有怪物图库，已打开其中的 Data 文件夹：") + QPath(folder_));
  }

  void aWindowWithNothingOpenSaysWhatToDo() {
    PicturesWindow fresh(store_);
    QCOMPARE(fresh.slotCountLabel()->text(),
             QString("尚未打开文件夹。请点“打开文件夹…”（Ctrl+O）选择客户端的 Data "
                     "文件夹，或把文件夹拖到此窗口"));
  }

  void theTableFileIsRememberedAndItsLossIsSaid() {
    const auto table = folder_ / "kept-table.txt";
    testing::WriteText(table, testing::kFixtureTable);
    QVERIFY(!window_->model().LoadTable(table));
    window_->close();
    QCOMPARE(store_.values["table_file"], PathToUtf8(table));

    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(std::nullopt);
    QCOMPARE(window_->model().table().file, std::optional<std::filesystem::path>(table));
    QCOMPARE(window_->tableChooser()->currentText(), QString("kept-table.txt"));
    window_->close();

    std::filesystem::remove(table);
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(std::nullopt);
    QCOMPARE(window_->model().table().name, std::string("720"));
    QCOMPARE(window_->statusBar()->currentMessage(),
             QString("上次载入的代码表 ") + QPath(table) + QString(" 已不存在，现用 720 表"));
  }

  void playShowsTheRunAroundTheSelectionOnOneAnchor() {
    // Picture 2: slot 4 is empty, so the run is 0..3 (widths 8..11), placed around anchor (3, 0).
    ClickCell(2);
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(2), 10000);
    QComboBox* speed = window_->pane()->speedChooser();
    speed->setCurrentIndex(speed->findData(20));
    QTest::mouseClick(window_->pane()->playButton(), Qt::LeftButton);
    QCOMPARE(window_->pane()->playButton()->text(), QString("停止"));
    std::set<int> widths;
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 3000 && widths.size() < 4) {
      QTest::qWait(10);
      const auto& shown = window_->pane()->canvas()->picture();
      QVERIFY(shown && shown->state == archive::SlotState::Picture);  // never an empty frame
      QCOMPARE(AnchorShown(), QPoint(3, 0));
      QCOMPARE(window_->pane()->canvas()->width(), 11);
      widths.insert(shown->full_width);
    }
    QCOMPARE(widths, (std::set<int>{8, 9, 10, 11}));
    QVERIFY(window_->pane()->detailsLabel()->text().contains("/4 帧"));
    QTest::mouseClick(window_->pane()->playButton(), Qt::LeftButton);
    QCOMPARE(window_->pane()->playButton()->text(), QString("播放"));
    // Stopped: the pane shows the selected picture and its details again.
    QVERIFY(FullPictureShown(2));
    QCOMPARE(window_->pane()->detailsLabel()->text(), QString("序号 2　尺寸 10×8　偏移 (-2, 2)"));
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(2));
  }

  void frameStepsWalkTheRunAndWrap() {
    ClickCell(2);
    QPushButton* next = window_->pane()->nextButton();
    QPushButton* previous = window_->pane()->previousButton();
    QVERIFY(next->isEnabled() && previous->isEnabled());
    for (const std::int64_t expected : {3, 0, 1}) {
      QTest::mouseClick(next, Qt::LeftButton);
      QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(expected));
    }
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(3));
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(3), 10000);
    QCOMPARE(AnchorShown(), QPoint(3, 0));
    // A picture between two empty slots has nothing to play.
    window_->model().ChooseBuiltinTable("720");
    ClickCell(4);
    QVERIFY(!window_->pane()->playButton()->isEnabled());
    QVERIFY(!next->isEnabled());
  }

  void theShownPictureIsCopiedAndExportedWithItsTransparency() {
    ClickCell(13);
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(13), 10000);
    const QImage shown = ImageOf(window_->pane()->canvas()->picture());

    // The menu on the picture.
    QScrollArea* area = window_->pane()->scrollArea();
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, area->geometry().center(),
                                 window_->pane()->mapToGlobal(area->geometry().center()));
    QApplication::sendEvent(window_->pane(), &menu_event);
    QMenu* menu = window_->pane()->pictureMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().at(0)->text(), QString("导出 PNG…"));
    QCOMPARE(menu->actions().at(1)->text(), QString("复制图片"));
    QVERIFY(menu->actions().at(1)->isEnabled());
    menu->close();

    QApplication::clipboard()->clear();
    window_->pane()->copyPictureAction()->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(21, 9));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGBA8888), shown);

    const std::filesystem::path file = PathOf(dir_.path()) / "导出" / "Mon1_13.png";
    std::filesystem::create_directories(file.parent_path());
    QVERIFY(window_->ExportShownPicture(file));
    QImage written(QPath(file));
    QCOMPARE(written.convertToFormat(QImage::Format_RGBA8888), shown);
    QVERIFY(written.hasAlphaChannel());
    // Again: the earlier file is kept beside it.
    ClickCell(14);
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(14), 10000);
    QVERIFY(window_->ExportShownPicture(file));
    QCOMPARE(QImage(QPath(file)).width(), 22);
    QCOMPARE(QImage(QPath(file.parent_path() / "Mon1_13.bak.png")).width(), 21);
  }

  void theBackgroundChoiceIsRemembered() {
    QComboBox* chooser = window_->pane()->backgroundChooser();
    QCOMPARE(window_->pane()->canvas()->background(), PictureBackground::Checkerboard);
    QCOMPARE(chooser->itemText(1), QString("黑色（同游戏）"));
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    QCOMPARE(window_->pane()->canvas()->background(), PictureBackground::Black);
    // The picture's transparent top-left pixel shows the game's black.
    ClickCell(13);
    QTRY_VERIFY_WITH_TIMEOUT(FullPictureShown(13), 10000);
    const StagePoint origin = window_->pane()->canvas()->PictureOrigin();
    const QImage drawn = window_->pane()->canvas()->grab().toImage();
    QCOMPARE(drawn.pixelColor(origin.x, origin.y), QColor(Qt::black));
    QVERIFY(drawn.pixelColor(origin.x + 1, origin.y + 1) != QColor(Qt::black));

    window_->close();
    window_ = std::make_unique<PicturesWindow>(store_);
    QCOMPARE(window_->pane()->canvas()->background(), PictureBackground::Black);
    QCOMPARE(window_->pane()->backgroundChooser()->currentText(), QString("黑色（同游戏）"));
  }

  void aDroppedArchiveOrFolderOpens() {
    QMimeData archive;
    archive.setUrls({QUrl::fromLocalFile(QPath(folder_ / "Mon2.wzl"))});
    QVERIFY(DragAndDrop(archive));
    QCOMPARE(window_->model().opened_path(), folder_ / "Mon2.wzl");
    QCOMPARE(window_->model().current_archive_number(), 2);
    QCOMPARE(window_->grid()->model()->rowCount(), 25);
    QCOMPARE(window_->windowTitle(), QString("Mon2 — Pelorin 图库"));

    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(QPath(folder_))});
    QVERIFY(DragAndDrop(folder));
    QCOMPARE(window_->model().opened_path(), folder_);
    QCOMPARE(window_->archiveList()->count(), 3);

    // Only files on this machine are taken: a web address or plain text is refused.
    QMimeData web;
    web.setUrls({QUrl("https://korba.test/Mon1.wil")});
    QVERIFY(!DragAndDrop(web));
    QMimeData text;
    text.setText(QPath(folder_ / "Mon1.wil"));
    QVERIFY(!DragAndDrop(text));
    QCOMPARE(window_->model().opened_path(), folder_);
  }

  void escapeDoesNothingAndClosingRemembersTheState() {
    QTest::keyClick(window_->grid(), Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    // Within the test screen, or it would be fitted to it; no smaller than the window can be.
    const int width = std::max(760, window_->minimumSizeHint().width());
    QVERIFY(width <= 800);
    window_->resize(width, 500);
    window_->model().ChooseBuiltinTable("classic");
    QComboBox* zoom = window_->pane()->zoomChooser();
    zoom->setCurrentIndex(zoom->findData(3));
    QComboBox* speed = window_->pane()->speedChooser();
    speed->setCurrentIndex(speed->findData(15));
    window_->close();
    QCOMPARE(store_.values["last_folder"], PathToUtf8(folder_));
    QCOMPARE(store_.values["window/width"], std::to_string(width));
    QCOMPARE(store_.values["window/height"], std::string("500"));

    // The next window opens there, at that size, with nothing on its command line.
    store_.values["table"] = "1000";
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(std::nullopt);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->size(), QSize(width, 500));
    QCOMPARE(window_->model().opened_path(), folder_);
    QCOMPARE(window_->tableChooser()->currentText(), QString("1000"));
    // The zoom and the speed chosen last time, in the choosers and in use.
    QCOMPARE(window_->pane()->zoomChooser()->currentData().toInt(), 3);
    QCOMPARE(window_->pane()->canvas()->zoom(), 3);
    QCOMPARE(window_->pane()->framesPerSecond(), 15);
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtWindowTest)
#include "test_browser_qt_window.moc"
