// The item view of the picture browser's Qt window, headless: the switch between 怪物 and 物品,
// the item archives in the archive list, the item list with its filter, sorting and pictures,
// from an item to its picture and from a picture to its items, a Looks set through the
// confirmation and undone (checked in the table's bytes and the backup), a refusal in Chinese,
// and the item table remembered for the next start.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "browser/qt/item_pane.h"
#include "browser/qt/looks_change_dialog.h"
#include "browser/qt/monster_pane.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"
#include "item_pane_fixture.h"
#include "server_tables/server_table.h"
#include "support/map_settings_store.h"

namespace pelorin::browser::qt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using testing::MapStore;

}  // namespace

class BrowserQtItemsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  fs::path folder_;
  Bytes paradox_bytes_;
  MapStore store_;
  std::unique_ptr<PicturesWindow> window_;

  ItemPane* pane() const { return window_->items(); }
  fs::path Paradox() const { return folder_ / "StdItems.DB"; }

  QString Cell(int row, int column) const {
    return pane()->listModel()->index(row, column).data().toString();
  }
  QStringList Column(int column) const {
    QStringList cells;
    for (int row = 0; row < pane()->listModel()->rowCount(); ++row) cells << Cell(row, column);
    return cells;
  }
  QStringList Names() const { return Column(ItemListModel::kName); }
  QStringList ArchiveNames() const {
    QStringList names;
    for (const ArchiveListEntry& entry : window_->model().archives()) names << Q(entry.name);
    return names;
  }
  void ClickItem(const QString& name) {
    const int row = Names().indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QModelIndex index = pane()->listModel()->index(row, ItemListModel::kName);
    pane()->list()->scrollTo(index);
    QTest::mouseClick(pane()->list()->viewport(), Qt::LeftButton, {},
                      pane()->list()->visualRect(index).center());
  }
  void ClickHeader(int column) {
    QHeaderView* header = pane()->list()->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  }
  void GoTo(const QString& text) {
    window_->goToBox()->setText(text);
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
  }
  // Clicks "设为此物品的外观" and hands the confirmation to `answer` once it is up.
  void SetLooksThroughTheDialog(const std::function<void(LooksChangeDialog&)>& answer) {
    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<LooksChangeDialog*>(QApplication::activeModalWidget())) {
        poll.stop();
        seen = true;
        answer(*dialog);
      }
    });
    poll.start(20);
    QTest::mouseClick(pane()->setLooksButton(), Qt::LeftButton);
    QVERIFY(seen);
  }
  // Drags a local file over the window and drops it.
  void Drop(const fs::path& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QPath(file))});
    const QPoint centre = window_->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void init() {
    folder_ = PathOf(dir_.path()) / "Server 服务器";
    fs::remove_all(folder_);
    QVERIFY(testing::WriteItemFixture(folder_));
    paradox_bytes_ = ReadBytes(Paradox());
    store_.values.clear();
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(folder_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(ArchiveNames(), QStringList({"Mon1"}));
    window_->subjectTabs()->setCurrentIndex(1);
    QVERIFY(window_->showingItems());
    QVERIFY(pane()->OpenTable(Paradox()));
  }

  void cleanup() { window_.reset(); }

  void theSwitchShowsTheItemArchivesAndTheItemList() {
    QCOMPARE(ArchiveNames(), QStringList({"Items", "DnItems", "StateItem"}));
    QCOMPARE(window_->model().current_row(), std::optional<std::size_t>(0));  // the bag first
    QVERIFY(pane()->isVisible());
    QVERIFY(!window_->monsters()->isVisible());
    QCOMPARE(Names(), QStringList({"木剑", "金创药", "屠龙", "斗笠", "戒指", "项链", "布衣"}));
    QCOMPARE(Cell(3, ItemListModel::kLooks), QString("NULL"));
    // Each item's own StdMode (the tests' table writer stores 1000 + 10 × record + field).
    QCOMPARE(Cell(0, ItemListModel::kStdMode), QString("1002"));
    QCOMPARE(Cell(1, ItemListModel::kStdMode), QString("1012"));
    // A bag picture is shown small; an item without one says so.
    QVERIFY(!pane()
                 ->listModel()
                 ->index(0, ItemListModel::kPicture)
                 .data(Qt::DecorationRole)
                 .value<QImage>()
                 .isNull());
    QCOMPARE(Cell(4, ItemListModel::kPicture), QString("没有这张图片"));
    QVERIFY(window_->statusBar()->currentMessage().startsWith("物品表 StdItems.DB：7 个物品"));

    // Sorting by a column's header, and the other way round on a second click.
    ClickHeader(ItemListModel::kLooks);
    QCOMPARE(Column(ItemListModel::kLooks),
             QStringList({"1", "5", "5", "25", "35", "500", "NULL"}));
    ClickHeader(ItemListModel::kLooks);
    QCOMPARE(Column(ItemListModel::kLooks),
             QStringList({"500", "35", "25", "5", "5", "1", "NULL"}));
    ClickHeader(ItemListModel::kPosition);
    QCOMPARE(Names().front(), QString("木剑"));

    QCOMPARE(pane()->countLabel()->text(), QString("显示 7 / 7"));
    QTest::mouseClick(pane()->missingOnlyButton(), Qt::LeftButton);
    QCOMPARE(Names(), QStringList({"斗笠", "戒指", "项链"}));
    QCOMPARE(pane()->countLabel()->text(), QString("显示 3 / 7"));
    QTest::mouseClick(pane()->missingOnlyButton(), Qt::LeftButton);
    pane()->filterBox()->setText("#5");
    QCOMPARE(Names(), QStringList({"屠龙", "布衣"}));
    pane()->filterBox()->setText("木");
    QCOMPARE(Names(), QStringList({"木剑"}));
    pane()->filterBox()->setText("龙王");
    QCOMPARE(pane()->countLabel()->text(), QString("没有符合筛选条件的物品（共 7 个）"));
    pane()->filterBox()->clear();

    // Back to the monsters: their archives and list again.
    window_->subjectTabs()->setCurrentIndex(0);
    QCOMPARE(ArchiveNames(), QStringList({"Mon1"}));
    QVERIFY(window_->monsters()->isVisible());
    QVERIFY(!pane()->isVisible());
  }

  void anItemLeadsToItsPicturesAndAPictureToItsItems() {
    ClickItem("屠龙");
    QCOMPARE(window_->model().current_row(), std::optional<std::size_t>(0));
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(5));
    QCOMPARE(window_->pane()->codeLabel()->text(), QString("5"));
    ItemPicturesStrip* strip = pane()->picturesStrip();
    QVERIFY(strip->isVisible());
    for (std::size_t i = 0; i < 3; ++i) QVERIFY(strip->canvas(i)->picture());
    QCOMPARE(strip->caption(0)->text(), QString("背包：有图片"));
    QCOMPARE(strip->usersLabel()->text(), QString("使用此图片的物品：屠龙、布衣"));
    window_->CopyCode();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("5"));

    // In the ground archive the same index; past the worn archive's end it says so.
    window_->archiveList()->setCurrentRow(1);
    GoTo("25");
    QCOMPARE(strip->caption(0)->text(), QString("背包：有图片"));
    QCOMPARE(strip->caption(1)->text(), QString("地面：空位置"));
    QCOMPARE(strip->caption(2)->text(), QString("身上：超出图库范围"));
    QVERIFY(!strip->canvas(2)->picture());
    QCOMPARE(strip->usersLabel()->text(), QString("使用此图片的物品：金创药"));
    GoTo("30");
    QCOMPARE(strip->usersLabel()->text(), QString("没有物品使用此图片"));
  }

  void setsLooksWithBackupAndUndoesIt() {
    QVERIFY(!pane()->setLooksButton()->isEnabled());
    QCOMPARE(pane()->setLooksButton()->toolTip(), QString("请先在物品列表中选择一个物品"));
    ClickItem("屠龙");
    QVERIFY(!pane()->setLooksButton()->isEnabled());
    QCOMPARE(pane()->setLooksButton()->toolTip(), QString("此物品已经使用这张图片"));
    GoTo("12");
    QVERIFY(pane()->setLooksButton()->isEnabled());

    // Cancelled: nothing is written.
    SetLooksThroughTheDialog([](LooksChangeDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QString("设为此物品的外观"));
      QVERIFY2(
          dialog.textLabel()->text().startsWith("物品：屠龙（第 3 条）\n外观（Looks）：5 → 12"),
          qPrintable(dialog.textLabel()->text()));
      // Looks 12 has no worn picture (StateItem has ten slots): that one is empty and said so.
      for (std::size_t i = 0; i < 3; ++i) QVERIFY(dialog.oldCanvas(i)->picture());
      QVERIFY(dialog.newCanvas(0)->picture() && dialog.newCanvas(1)->picture());
      QVERIFY(!dialog.newCanvas(2)->picture());
      QVERIFY(dialog.textLabel()->text().endsWith("身上：超出图库范围"));
      QVERIFY(dialog.oldCanvas(0)->picture()->rgba != dialog.newCanvas(0)->picture()->rgba);
      QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);

    SetLooksThroughTheDialog([](LooksChangeDialog& dialog) {
      QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    });
    // Exactly the item's Looks field changed (an N number), and the backup holds the old table.
    Bytes expected = paradox_bytes_;
    const Bytes field = paradox_writer::NumberBytes(12.0);
    std::copy(field.begin(), field.end(), expected.begin() + testing::FixtureLooksOffset(3));
    QCOMPARE(ReadBytes(Paradox()), expected);
    const std::vector<server_tables::FieldChange> journal =
        server_tables::JournalChanges(Paradox());
    QCOMPARE(journal.size(), std::size_t(1));
    QCOMPARE(ReadBytes(journal[0].backup), paradox_bytes_);
    const QString status = pane()->lastMessage();
    QVERIFY2(status.startsWith("已将「屠龙」（第 3 条）的外观由 5 改为 12。备份：" +
                               QPath(journal[0].backup)),
             qPrintable(status));
    QVERIFY(status.endsWith("请在服务器中重新加载物品表"));
    QCOMPARE(Cell(2, ItemListModel::kLooks), QString("12"));
    QCOMPARE(pane()->list()->currentIndex().row(), 2);
    QCOMPARE(pane()->picturesStrip()->usersLabel()->text(), QString("使用此图片的物品：屠龙"));

    QVERIFY(pane()->undoButton()->isEnabled());
    QCOMPARE(pane()->undoButton()->toolTip(), QString("撤销：屠龙 5 → 12"));
    QTest::mouseClick(pane()->undoButton(), Qt::LeftButton);
    QMessageBox* question = pane()->messageBox();
    QVERIFY(question != nullptr);
    QCOMPARE(question->text(),
             QString("把「屠龙」（第 3 条）的外观由 12 恢复为 5？\n撤销前会先备份整个物品表。"));
    QTest::mouseClick(question->defaultButton(), Qt::LeftButton);  // 取消: nothing written
    QCoreApplication::processEvents();
    QCOMPARE(ReadBytes(Paradox()), expected);
    QTest::mouseClick(pane()->undoButton(), Qt::LeftButton);
    for (QAbstractButton* button : pane()->messageBox()->buttons()) {
      if (button->text() == "撤销") QTest::mouseClick(button, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QCOMPARE(Cell(2, ItemListModel::kLooks), QString("5"));
    QVERIFY2(pane()->lastMessage().startsWith("已撤销：「屠龙」（第 3 条）的外观由 12 恢复为 5。"),
             qPrintable(pane()->lastMessage()));
    QVERIFY(!pane()->undoButton()->isEnabled());
  }

  // Another program (here the library, as the command line would) changes the table: the
  // window's next look at the disk reads it again and keeps the chosen item, but not while a
  // message box is open over it.
  void aTableChangedOnDiskIsReadAgain() {
    ClickItem("屠龙");
    server_tables::SetValueRequest elsewhere;
    elsewhere.position = 1;
    elsewhere.code = 7;
    server_tables::SetFieldValue(Paradox(), server_tables::TableSubject::Items, elsewhere);
    std::ofstream(folder_ / "broken.DB") << "not a table";
    Drop(folder_ / "broken.DB");  // a refusal: its box stays open
    QVERIFY(pane()->messageBox());
    window_->CheckTablesOnDisk();
    QCOMPARE(Cell(0, ItemListModel::kLooks), QString("1"));
    pane()->messageBox()->close();
    QCoreApplication::processEvents();
    window_->CheckTablesOnDisk();
    QCOMPARE(Cell(0, ItemListModel::kLooks), QString("7"));
    QCOMPARE(pane()->lastMessage(), QString("物品表 StdItems.DB 已被其他程序修改，已重新读取"));
    QCOMPARE(pane()->list()->currentIndex().row(), 2);  // 屠龙 still chosen
    QCOMPARE(pane()->undoButton()->toolTip(), QString("撤销：木剑 1 → 7"));
  }

  void aMonsterTableDroppedOnTheItemsIsRefusedInChinese() {
    QVERIFY(testing::WriteMonsterFixture(folder_ / "monsters"));
    Drop(folder_ / "monsters" / "Monster.DB");
    QVERIFY2(pane()->lastMessage().startsWith("Monster.DB 是怪物表，不是物品表"),
             qPrintable(pane()->lastMessage()));
    QVERIFY(pane()->messageBox());
    pane()->messageBox()->close();
    QCOMPARE(pane()->tableLabel()->text(), QString("StdItems.DB"));  // the open table stays
    QCOMPARE(Names().size(), 7);
  }

  void theNextStartOpensTheRememberedItemTable() {
    window_->close();
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(std::nullopt);
    pane()->Start();
    QCOMPARE(pane()->tableLabel()->text(), QString("StdItems.DB"));
    QCOMPARE(Names().size(), 7);
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtItemsTest)
#include "test_browser_qt_items.moc"
