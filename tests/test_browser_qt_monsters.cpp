// The monster list of the picture browser's Qt window, headless: a written Data folder and the
// server's tables (Paradox and SQLite) opened from the start, by a drop and remembered; the
// list with its marks and filters; from a monster to its pictures and back; a code set through
// the confirmation and undone, checked in the table's bytes and the backup; and every refusal
// shown in one Chinese sentence with nothing written.
#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>

#include "browser/qt/code_change_dialog.h"
#include "browser/qt/monster_pane.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_texts.h"
#include "monster_pane_fixture.h"
#include "server_tables/server_table.h"
#include "support/map_settings_store.h"
#include "support/table_lock_holder.h"

namespace pelorin::browser::qt {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
  QVERIFY(testing::WriteFixtureBytes(file, bytes));
}

// The Appr of every row of an SQLite monster table, in rowid order, read with the SQLite library.
std::vector<std::optional<std::int64_t>> SqliteCodes(const fs::path& file) {
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  std::vector<std::optional<std::int64_t>> codes;
  if (sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db, SQLITE_OPEN_READONLY,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT Appr FROM Monster ORDER BY rowid", -1, &select, nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW) {
      codes.push_back(sqlite3_column_type(select, 0) == SQLITE_NULL
                          ? std::nullopt
                          : std::optional<std::int64_t>(sqlite3_column_int64(select, 0)));
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return codes;
}

using testing::MapStore;

// The files of a folder other than those the fixture wrote: backups and journals.
std::vector<fs::path> NewFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = PathToUtf8(entry.path().filename());
    if (name != "Data" && name != "Monster.DB" && name != "Monster.sqlite" && name != "Other.mdb") {
      found.push_back(entry.path());
    }
  }
  return found;
}

}  // namespace

class BrowserQtMonstersTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  fs::path folder_;
  Bytes paradox_bytes_;
  MapStore store_;
  std::unique_ptr<PicturesWindow> window_;

  MonsterPane* pane() const { return window_->monsters(); }
  fs::path Paradox() const { return folder_ / "Monster.DB"; }
  fs::path Sqlite() const { return folder_ / "Monster.sqlite"; }

  QString Cell(int row, int column) const {
    return pane()->listModel()->index(row, column).data().toString();
  }
  QStringList Names() const {
    QStringList names;
    for (int row = 0; row < pane()->listModel()->rowCount(); ++row) {
      names << Cell(row, MonsterListModel::kName);
    }
    return names;
  }
  int RowOf(const QString& name) const { return Names().indexOf(name); }
  void ClickMonster(const QString& name) {
    const int row = RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QModelIndex index = pane()->listModel()->index(row, MonsterListModel::kName);
    pane()->list()->scrollTo(index);
    QTest::mouseClick(pane()->list()->viewport(), Qt::LeftButton, {},
                      pane()->list()->visualRect(index).center());
  }
  void GoTo(const QString& text) {
    window_->goToBox()->setText(text);
    QTest::keyClick(window_->goToBox(), Qt::Key_Return);
  }
  // Clicks "设为此怪物的外观" and hands the confirmation to `answer` once it is up.
  void SetCodeThroughTheDialog(const std::function<void(CodeChangeDialog&)>& answer) {
    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<CodeChangeDialog*>(QApplication::activeModalWidget())) {
        poll.stop();
        seen = true;
        answer(*dialog);
      }
    });
    poll.start(20);
    QTest::mouseClick(pane()->setCodeButton(), Qt::LeftButton);
    QVERIFY(seen);
  }
  // Clicks "设为此怪物的外观" when it must be refused before the confirmation; a confirmation
  // that comes up all the same is cancelled and fails the test.
  void ClickSetCodeExpectingNoConfirmation() {
    bool confirmation = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<CodeChangeDialog*>(QApplication::activeModalWidget())) {
        confirmation = true;
        dialog->reject();
      }
    });
    poll.start(20);
    QTest::mouseClick(pane()->setCodeButton(), Qt::LeftButton);
    QVERIFY(!confirmation);
  }
  void Confirm() {
    SetCodeThroughTheDialog([](CodeChangeDialog& dialog) {
      QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    });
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
  // Clicks the open message box's button named `button`.
  void AnswerBox(const QString& button) {
    QMessageBox* box = pane()->messageBox();
    QVERIFY(box != nullptr);
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* offered : box->buttons()) {
      if (offered->text() == button) chosen = offered;
    }
    QVERIFY2(chosen != nullptr, qPrintable(button));
    QTest::mouseClick(chosen, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Clicks "撤销" and answers its question with `button` ("撤销" or "取消").
  void UndoAnswering(const QString& button) {
    QTest::mouseClick(pane()->undoButton(), Qt::LeftButton);
    QVERIFY(pane()->messageBox() != nullptr);
    QCOMPARE(pane()->messageBox()->windowTitle(), QString("撤销"));
    AnswerBox(button);
  }
  void CloseMessageBox() {
    if (QMessageBox* box = pane()->messageBox()) box->close();
    QCoreApplication::processEvents();
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void init() {
    folder_ = PathOf(dir_.path()) / "Server 服务器";
    fs::remove_all(folder_);
    QVERIFY(testing::WriteMonsterFixture(folder_));
    paradox_bytes_ = ReadBytes(Paradox());
    store_.values.clear();
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(folder_ / "Data");
    pane()->Start(Paradox());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    window_.reset();
    for (const auto& entry : fs::directory_iterator(folder_)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
  }

  void listsEveryMonsterWithItsCodeAndPicture() {
    QCOMPARE(Names(), QStringList({"鸡", "鹿", "稻草人", "骷髅", "骷髅战将", "僵尸", "牛魔王",
                                   "半兽人", "沃玛卫士", "钳虫"}));
    QCOMPARE(Cell(0, MonsterListModel::kPosition), QString("1"));
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("176"));
    QCOMPARE(Cell(6, MonsterListModel::kCode), QString("NULL"));
    // A code two monsters share says so.
    const QModelIndex shared = pane()->listModel()->index(0, MonsterListModel::kCode);
    QCOMPARE(shared.data(Qt::ToolTipRole).toString(), QString("另有 1 个怪物使用代码 10"));
    QVERIFY(shared.data(Qt::BackgroundRole).isValid());
    QVERIFY(
        !pane()->listModel()->index(2, MonsterListModel::kCode).data(Qt::BackgroundRole).isValid());
    // A code whose picture is there shows it small; the others say why not.
    const QModelIndex shown = pane()->listModel()->index(3, MonsterListModel::kPicture);
    const QImage icon = shown.data(Qt::DecorationRole).value<QImage>();
    QVERIFY(!icon.isNull());
    QVERIFY(std::max(icon.width(), icon.height()) <= kMonsterIconSide);
    for (const auto& [row, reason] : std::vector<std::pair<int, QString>>{
             {4, "没有这张图片：Mon2 序号 720 超出了图库的范围"},
             {5, "没有这张图片：Mon3 不在 Data 文件夹中，或无法读取"},
             {6, "没有这张图片：外观代码为 NULL"},
             {9, "没有这张图片：Mon1 序号 720 超出了图库的范围"}}) {
      QCOMPARE(Cell(row, MonsterListModel::kPicture), QString("没有这张图片"));
      QCOMPARE(pane()
                   ->listModel()
                   ->index(row, MonsterListModel::kPicture)
                   .data(Qt::ToolTipRole)
                   .toString(),
               reason);
    }
    QVERIFY(pane()->lastMessage().startsWith("怪物表 Monster.DB：10 个怪物"));
    QCOMPARE(store_.values["monster_table"], PathToUtf8(Paradox()));
  }

  void theFilterAndTheMissingOnlyButton() {
    pane()->filterBox()->setText("骷髅");
    QCOMPARE(Names(), QStringList({"骷髅", "骷髅战将"}));
    pane()->filterBox()->setText("#10");
    QCOMPARE(Names(), QStringList({"鸡", "鹿"}));
    QCOMPARE(pane()->countLabel()->text(), QString("显示 2 / 10"));
    pane()->filterBox()->setText("＃17");
    QCOMPARE(Names(), QStringList());
    QCOMPARE(pane()->countLabel()->text(), QString("没有符合筛选条件的怪物（共 10 个）"));
    pane()->filterBox()->clear();
    QTest::mouseClick(pane()->missingOnlyButton(), Qt::LeftButton);
    QCOMPARE(Names(), QStringList({"骷髅战将", "僵尸", "牛魔王", "钳虫"}));
    QVERIFY(pane()->missingOnlyButton()->isChecked());  // the button shows that it is on
    QTest::mouseClick(pane()->missingOnlyButton(), Qt::LeftButton);
    QCOMPARE(Names().size(), 10);
    QCOMPARE(pane()->countLabel()->text(), QString("显示 10 / 10"));
  }

  void aClickOnAColumnHeaderSortsTheList() {
    QHeaderView* header = pane()->list()->horizontalHeader();
    const auto click = [&](int column) {
      const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    ClickMonster("骷髅");
    click(MonsterListModel::kCode);
    QCOMPARE(Names().front(), QString("稻草人"));  // code 0
    QCOMPARE(Names().back(), QString("牛魔王"));   // NULL last
    click(MonsterListModel::kCode);
    QCOMPARE(Names().front(), QString("骷髅"));  // 176
    QCOMPARE(Names().back(), QString("牛魔王"));
    QCOMPARE(pane()->list()->currentIndex().row(), 0);  // the chosen monster stays chosen
    click(MonsterListModel::kPosition);
    QCOMPARE(Names().front(), QString("鸡"));
  }

  void aMonsterLeadsToItsPicturesAndAPictureToItsMonsters() {
    ClickMonster("骷髅");
    QCOMPARE(window_->model().current_archive_number(), 18);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(4320));
    QCOMPARE(window_->pane()->codeLabel()->text(), QString("176"));
    QCOMPARE(pane()->wearersLabel()->text(), QString("使用此外观的怪物：骷髅"));

    GoTo("#10");
    QCOMPARE(window_->model().current_archive_number(), 2);
    QCOMPARE(pane()->wearersLabel()->text(), QString("使用此外观的怪物：鸡、鹿"));
    // Any picture of the block counts; a picture no monster wears says so.
    GoTo("5");
    QCOMPARE(pane()->wearersLabel()->text(), QString("使用此外观的怪物：鸡、鹿"));
    GoTo("#170");
    QCOMPARE(pane()->wearersLabel()->text(), QString("没有怪物使用此外观"));

    // A monster without a picture tells why, and the grid stays where it was.
    ClickMonster("僵尸");
    QCOMPARE(pane()->lastMessage(), QString("没有这张图片：Mon3 不在 Data 文件夹中，或无法读取"));
    QCOMPARE(window_->model().current_archive_number(), 18);
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(0));
  }

  void setsACodeWithBackupAndUndoesIt() {
    QVERIFY(!pane()->setCodeButton()->isEnabled());
    QCOMPARE(pane()->setCodeButton()->toolTip(), QString("请先在怪物列表中选择一个怪物"));
    ClickMonster("骷髅");
    QVERIFY(!pane()->setCodeButton()->isEnabled());
    QCOMPARE(pane()->setCodeButton()->toolTip(), QString("此怪物已经使用这个外观"));
    GoTo("#172");
    QVERIFY(pane()->setCodeButton()->isEnabled());
    QVERIFY(!pane()->undoButton()->isEnabled());

    // Cancelled: nothing is written.
    SetCodeThroughTheDialog([](CodeChangeDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QString("设为此怪物的外观"));
      QCOMPARE(dialog.textLabel()->text(),
               QString("怪物：骷髅（第 4 条）\n外观代码：176 → 172\n代码表：720"));
      QCOMPARE(dialog.oldCaption()->text(), QString("原外观：Mon18 序号 4320"));
      QCOMPARE(dialog.newCaption()->text(), QString("新外观：Mon18 序号 1440"));
      QVERIFY(dialog.oldCanvas()->picture() && dialog.newCanvas()->picture());
      QVERIFY(dialog.oldCanvas()->picture()->rgba != dialog.newCanvas()->picture()->rgba);
      QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QVERIFY(NewFiles(folder_).empty());

    Confirm();
    // Exactly the monster's code field changed, and the backup holds the table as it was.
    Bytes expected = paradox_bytes_;
    const Bytes field = paradox_writer::FieldBytes(172, 2);
    std::copy(field.begin(), field.end(), expected.begin() + testing::FixtureCodeOffset(4));
    QCOMPARE(ReadBytes(Paradox()), expected);
    const std::vector<server_tables::FieldChange> journal =
        server_tables::JournalChanges(Paradox());
    QCOMPARE(journal.size(), std::size_t(1));
    QCOMPARE(ReadBytes(journal[0].backup), paradox_bytes_);
    QCOMPARE(journal[0].backup.parent_path(), folder_);
    const QString status = pane()->lastMessage();
    QVERIFY2(status.startsWith("已将「骷髅」（第 4 条）的外观代码由 176 改为 172。备份：" +
                               QPath(journal[0].backup)),
             qPrintable(status));
    QVERIFY(status.endsWith("请在服务器中重新加载怪物表"));
    QCOMPARE(window_->statusBar()->currentMessage(), status);
    // The list follows, the monster stays selected, and the picture now has two wearers.
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("172"));
    QCOMPARE(pane()->list()->currentIndex().row(), 3);
    QCOMPARE(pane()->wearersLabel()->text(), QString("使用此外观的怪物：骷髅、沃玛卫士"));
    QVERIFY(!pane()->setCodeButton()->isEnabled());

    QVERIFY(pane()->undoButton()->isEnabled());
    // The button names the change; it asks first, and "取消" writes nothing.
    QCOMPARE(pane()->undoButton()->toolTip(), QString("撤销：骷髅 176 → 172"));
    QTest::mouseClick(pane()->undoButton(), Qt::LeftButton);
    QCOMPARE(
        pane()->messageBox()->text(),
        QString("把「骷髅」（第 4 条）的外观代码由 172 恢复为 176？\n撤销前会先备份整个怪物表。"));
    AnswerBox("取消");
    QCOMPARE(ReadBytes(Paradox()), expected);
    UndoAnswering("撤销");
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("176"));
    QVERIFY(pane()->lastMessage().startsWith(
        "已撤销：「骷髅」（第 4 条）的外观代码由 172 恢复为 176。备份："));
    QVERIFY(!pane()->undoButton()->isEnabled());
  }

  // Another window or command holds the table's lock: the undo says on the status line that it
  // waits, before it blocks, and undoes once the lock is let go; a change that waits in vain
  // says so in Chinese and writes nothing.
  void aWriteThatMustWaitSaysSoBeforeItWaits() {
    ClickMonster("骷髅");
    GoTo("#172");
    Confirm();
    const Bytes changed = ReadBytes(Paradox());
    QVERIFY(changed != paradox_bytes_);
    const QString waiting = "另一个窗口或命令正在写入怪物表 Monster.DB，等待它结束（最多 10 秒）…";
    QStringList said;
    std::atomic<bool> waiting_said{false};
    const auto listening = connect(pane(), &MonsterPane::statusMessage, [&](const QString& text) {
      said << text;
      if (text == waiting) waiting_said = true;
    });

    {
      testing::TableLockHolder other(Paradox());
      QVERIFY(other.taken());
      other.ReleaseWhen([&] { return waiting_said.load(); }, std::chrono::seconds(5));
      QTest::mouseClick(pane()->undoButton(), Qt::LeftButton);
      said.clear();  // the question
      AnswerBox("撤销");
    }
    QVERIFY(waiting_said);
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0], waiting);
    QVERIFY2(said[1].startsWith("已撤销：「骷髅」（第 4 条）的外观代码由 172 恢复为 176。"),
             qPrintable(said[1]));
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);

    said.clear();
    waiting_said = false;
    {
      testing::TableLockHolder other(Paradox());
      QVERIFY(other.taken());
      // Held past the writer's patience.
      other.ReleaseWhen([] { return false; },
                        server_tables::kWaitForAnotherWrite + std::chrono::seconds(2));
      Confirm();
      QCOMPARE(said.size(), 2);
      QCOMPARE(said[0], waiting);
      QCOMPARE(said[1],
               QString("等了 10 秒，另一个窗口或命令仍在写入怪物表 Monster.DB，未写入任何内容，"
                       "请等它结束后再试"));
      QCOMPARE(pane()->messageBox()->text(), said[1]);
      CloseMessageBox();
    }
    disconnect(listening);
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("176"));
  }

  // Undo of a change another program overwrote asks first, naming what the change wrote and what
  // the record holds now: cancelled, nothing is written; agreed, the old code is put back after
  // a backup that keeps the other program's code.
  void anUndoOfAnOverwrittenChangeAsksFirst() {
    ClickMonster("骷髅");
    GoTo("#172");
    Confirm();
    Bytes overwritten = ReadBytes(Paradox());
    const Bytes field = paradox_writer::FieldBytes(99, 2);
    std::copy(field.begin(), field.end(), overwritten.begin() + testing::FixtureCodeOffset(4));
    WriteBytes(Paradox(), overwritten);
    pane()->ReloadTable();
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("99"));
    const QString question =
        "怪物表 Monster.DB 中「骷髅」（第 4 条）的外观代码上次由 176 改为 172，之后已被别的程序"
        "改为 99。\n仍要恢复为 176 吗？（会先备份整个怪物表，其中保留 99）";
    const auto answer = [&](const QString& button) {
      UndoAnswering("撤销");
      QMessageBox* box = pane()->messageBox();
      QVERIFY(box != nullptr);
      QCOMPARE(box->text(), question);
      QAbstractButton* chosen = nullptr;
      for (QAbstractButton* offered : box->buttons()) {
        if (offered->text() == button) chosen = offered;
      }
      QVERIFY2(chosen != nullptr, qPrintable(button));
      QTest::mouseClick(chosen, Qt::LeftButton);
      QCoreApplication::processEvents();
    };

    answer("取消");
    QCOMPARE(ReadBytes(Paradox()), overwritten);
    QCOMPARE(server_tables::JournalChanges(Paradox()).size(), std::size_t(1));

    answer("仍要恢复");
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QVERIFY(server_tables::JournalChanges(Paradox()).empty());
    const QString status = pane()->lastMessage();
    QVERIFY2(status.startsWith("已撤销：「骷髅」（第 4 条）的外观代码由 99 恢复为 176。备份："),
             qPrintable(status));
    const QString backup = status.section("备份：", 1).section("。", 0, 0);
    QCOMPARE(ReadBytes(PathOf(backup)), overwritten);
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("176"));
    QVERIFY(!pane()->undoButton()->isEnabled());
  }

  void aDroppedSqliteTableIsChangedToo() {
    Drop(Sqlite());
    QCOMPARE(pane()->tableLabel()->text(), QString("Monster.sqlite"));
    QCOMPARE(Names().size(), 10);
    QCOMPARE(store_.values["monster_table"], PathToUtf8(Sqlite()));
    ClickMonster("牛魔王");
    GoTo("#171");
    Confirm();
    const auto codes = SqliteCodes(Sqlite());
    QCOMPARE(codes.size(), std::size_t(10));
    QCOMPARE(codes[6], std::optional<std::int64_t>(171));
    QCOMPARE(codes[5], std::optional<std::int64_t>(20));
    QCOMPARE(Cell(6, MonsterListModel::kCode), QString("171"));
    QVERIFY(
        pane()->lastMessage().startsWith("已将「牛魔王」（第 7 条）的外观代码由 NULL 改为 171。"));
    QCOMPARE(NewFiles(folder_).size(), std::size_t(2));  // the backup and the journal
  }

  void aTableChangedOnDiskIsReadAgainBeforeAnyWrite() {
    ClickMonster("骷髅");
    GoTo("#172");
    // The server changes 鹿's code in place: same size, same name.
    Bytes changed = paradox_bytes_;
    const Bytes field = paradox_writer::FieldBytes(12, 2);
    std::copy(field.begin(), field.end(), changed.begin() + testing::FixtureCodeOffset(2));
    WriteBytes(Paradox(), changed);

    ClickSetCodeExpectingNoConfirmation();
    QCOMPARE(
        pane()->lastMessage(),
        QString(
            "怪物表 Monster.DB 在读取之后已被其他程序修改，未写入任何内容，请重新读取后再修改"));
    QCOMPARE(ReadBytes(Paradox()), changed);
    QVERIFY(NewFiles(folder_).empty());
    QMessageBox* offer = pane()->messageBox();
    QVERIFY(offer != nullptr);
    QVERIFY(offer->text().endsWith("现在重新读取怪物表吗？"));
    QAbstractButton* reload = offer->buttons().front();
    QCOMPARE(reload->text(), QString("重新读取"));
    QTest::mouseClick(reload, Qt::LeftButton);
    QCOMPARE(Cell(1, MonsterListModel::kCode), QString("12"));
    QCOMPARE(pane()->list()->currentIndex().row(), 3);

    Confirm();
    QCOMPARE(ReadBytes(Paradox())[testing::FixtureCodeOffset(2)],
             changed[testing::FixtureCodeOffset(2)]);
    QCOMPARE(Cell(3, MonsterListModel::kCode), QString("172"));
  }

  void refusalsSayWhyAndWriteNothing() {
    // A table nobody may write.
    ClickMonster("骷髅");
    GoTo("#172");
    fs::permissions(Paradox(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Confirm();
    QCOMPARE(pane()->lastMessage(),
             QString("怪物表 Monster.DB 或其所在文件夹是只读的，未写入任何内容"));
    QCOMPARE(pane()->messageBox()->text(), pane()->lastMessage());
    CloseMessageBox();
    QCOMPARE(ReadBytes(Paradox()), paradox_bytes_);
    QVERIFY(NewFiles(folder_).empty());

    // An SQLite table another program holds locked.
    QVERIFY(pane()->OpenTable(Sqlite()));
    const std::u8string name = Sqlite().u8string();
    sqlite3* server = nullptr;
    QCOMPARE(sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &server), SQLITE_OK);
    QCOMPARE(sqlite3_exec(server, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ClickMonster("鸡");
    GoTo("#0");
    Confirm();
    sqlite3_exec(server, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(server);
    QVERIFY2(pane()->lastMessage().startsWith(
                 "怪物表 Monster.sqlite 正被其他程序（例如正在运行的服务器）占用"),
             qPrintable(pane()->lastMessage()));
    QVERIFY(pane()->lastMessage().endsWith("未写入任何内容，请先停止服务器"));
    CloseMessageBox();
    QCOMPARE(SqliteCodes(Sqlite())[0], std::optional<std::int64_t>(10));

    // A table of another kind is not opened, and the one open stays.
    Drop(folder_ / "Other.mdb");
    QCOMPARE(pane()->lastMessage(),
             QString("Other.mdb 不是 Paradox 或 SQLite 怪物表（而是 Access 数据库）"));
    // The library's own words only behind the box's details button.
    QVERIFY(pane()->messageBox());
    QVERIFY(!pane()->messageBox()->text().contains("database"));
    QVERIFY(pane()->messageBox()->detailedText().endsWith(
        "Other.mdb: unsupported kind of table (an Access database)"));
    CloseMessageBox();
    QCOMPARE(pane()->tableLabel()->text(), QString("Monster.sqlite"));
    QCOMPARE(store_.values["monster_table"], PathToUtf8(Sqlite()));
    QVERIFY(NewFiles(folder_).empty());
  }

  void anotherCodeTableMovesThePictures() {
    window_->model().ChooseBuiltinTable("1000");
    // Under 1000 the blocks are 1000 pictures apart: 176 starts at Mon18's 6000, past its end.
    QCOMPARE(Cell(3, MonsterListModel::kPicture), QString("没有这张图片"));
    ClickMonster("半兽人");
    QCOMPARE(window_->model().selection(), std::optional<std::int64_t>(1000));
  }

  void theNextStartOpensTheRememberedTable() {
    window_->close();
    window_ = std::make_unique<PicturesWindow>(store_);
    window_->Start(std::nullopt);
    pane()->Start(std::nullopt);
    QCOMPARE(pane()->tableLabel()->text(), QString("Monster.DB"));
    QCOMPARE(Names().size(), 10);
    QCOMPARE(window_->model().opened_path(), folder_ / "Data");
  }
};

}  // namespace pelorin::browser::qt

QTEST_MAIN(pelorin::browser::qt::BrowserQtMonstersTest)
#include "test_browser_qt_monsters.moc"
