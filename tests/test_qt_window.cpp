// The real window on Qt, headless: the control tree, focus and keyboard rules, the input boxes'
// rules, and the calculation driven by typing and clicking.
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/layout.h"
#include "app/qt/control_widgets.h"
#include "app/qt/qt_text.h"
#include "app/qt/qt_window_layer.h"
#include "app/runtime.h"
#include "calc/calculate.h"

namespace pelorin {
namespace {

using namespace control;

// What the test handlers saw.
struct Seen {
  int windowCreated = 0;
  // Records Window()->isVisible() at the moment the created handler ran, so a test can show the
  // handler ran before the window appeared.
  bool visibleWhenCreated = false;
  // One entry per banner press that reached its handler, holding the handler's first three
  // arguments; the banner test reads them as x, y and the modifier flags.
  std::vector<std::array<std::uint32_t, 3>> bannerPresses;
  // Each entry pairs the edit box that raised a change event with its text at that moment, so the
  // order of writes made during a calculation can be compared as a list.
  std::vector<std::pair<ControlNumber, QString>> changes;
  int exitRoutineCalls = 0;
  int groupBoxPresses = 0;
};
// Global because handlers are plain functions that receive only an argument span; it points at the
// running test's seen_ from init to cleanup and is null otherwise.
Seen* seen = nullptr;
// Set in init before the start window loads, because Created and Changed read widgets through it
// while the runtime is still loading.
qt::QtWindowLayer* currentLayer = nullptr;

HandlerResult Created(std::span<const std::uint32_t>) {
  ++seen->windowCreated;
  // Runs during LoadStartWindow, so this captures whether the layer had already shown the window
  // when the event came.
  seen->visibleWhenCreated = currentLayer->Window()->isVisible();
  return std::nullopt;
}

HandlerResult Banner(std::span<const std::uint32_t> a) {
  // Reads a[0] to a[2], so it expects the banner's press event to carry at least three arguments.
  seen->bannerPresses.push_back({a[0], a[1], a[2]});
  return std::nullopt;
}

HandlerResult Changed(std::span<const std::uint32_t>) {
  // One handler serves every edit box, so the box is found from the runtime's current event source
  // rather than from the arguments.
  ControlNumber box = Runtime::Current()->CurrentEventSource()->control;
  // Only edit boxes are bound to "Changed" in init, so the widget is expected to be a QLineEdit.
  auto* edit = qobject_cast<QLineEdit*>(currentLayer->Control(box));
  seen->changes.push_back({box, edit->text()});
  return std::nullopt;
}

HandlerResult GroupBoxPress(std::span<const std::uint32_t>) {
  // Counted so a test can show that a press on the banner is not also delivered to the group box
  // around it.
  ++seen->groupBoxPresses;
  return std::nullopt;
}

HandlerResult Calculate(std::span<const std::uint32_t>) {
  // Forwards to the real calculation, so clicks and key presses in these tests drive the program's
  // own logic.
  OnCalculateClicked();
  return std::nullopt;
}

// The runtime resolves the handler names in the layout's bindings against this table; "Changed"
// and "GroupBoxPress" are attached to controls only in init.
constexpr std::array kHandlers{
    NamedHandler{"OnWindowCreated", Created},     NamedHandler{"OnCalculateClicked", Calculate},
    NamedHandler{"OnBannerMouseDown", Banner},    NamedHandler{"Changed", Changed},
    NamedHandler{"GroupBoxPress", GroupBoxPress},
};
// Event 0 on an edit box is its change event, so every edit box given this binding reports each
// text change to Changed.
constexpr std::array kChangeBinding{BindingRecord{0, "Changed"}};
// Event -1 on a control is its left-button press; init binds it on the second group box only.
constexpr std::array kGroupBoxPressBinding{BindingRecord{-1, "GroupBoxPress"}};

}  // namespace

// Each test slot runs against a fresh layer and runtime, built in init and torn down in cleanup.
class QtWindowTest : public QObject {
  Q_OBJECT

 private:
  Seen seen_;
  // Writable copy of the start window's controls, so bindings can be added; layout_ takes its
  // controls from it.
  std::vector<ControlRecord> controls_;
  Layout layout_{};
  // Held in optionals so init can build them in place for each slot and cleanup can destroy them,
  // the runtime first because it was built on the layer.
  std::optional<qt::QtWindowLayer> layer_;
  std::optional<Runtime> runtime_;
  bool boxHadOwner_ = false;  // whether the last message box had an owner window

  QWidget* Control(ControlNumber number) { return layer_->Control(number); }
  QLineEdit* Edit(ControlNumber number) { return qobject_cast<QLineEdit*>(Control(number)); }
  QPushButton* Button() { return qobject_cast<QPushButton*>(Control(kButton1)); }
  QWidget* Focused() { return QApplication::focusWidget(); }

  // Focus is set with the tab reason first, and text is not cleared, so the keys go in at the
  // caret after any text already there.
  void TypeInto(ControlNumber box, const QString& keys) {
    Control(box)->setFocus(Qt::TabFocusReason);
    for (QChar c : keys) {
      // ASCII goes through keyClick as an ordinary key; other characters, such as 中, are sent as
      // an unknown key carrying the character as its text.
      if (c.unicode() < 0x80) {
        QTest::keyClick(Control(box), c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, Control(box), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
      }
    }
  }

  // Clicks 按钮1 with the mouse and gives the message box that came up, if any (closed by OK).
  std::optional<std::pair<QString, QString>> ClickCalculate() {
    // Stays empty when no message box comes up, since the timer then never gets to run before this
    // returns.
    std::optional<std::pair<QString, QString>> shown;
    boxHadOwner_ = false;
    QTimer closer;
    closer.setInterval(20);
    // The message box runs its own modal loop inside mouseClick; this timer fires every 20 ms
    // inside that loop, records the box and presses OK so mouseClick can return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = std::pair(box->windowTitle(), box->text());
        // Any one of a parent widget, a non-top-level window type or a transient parent on the
        // native window counts as having an owner.
        boxHadOwner_ = box->parentWidget() != nullptr || box->windowType() != Qt::Window ||
                       (box->windowHandle() && box->windowHandle()->transientParent() != nullptr);
        box->button(QMessageBox::Ok)->click();
      }
    });
    closer.start();
    QTest::mouseClick(Button(), Qt::LeftButton);
    return shown;
  }

 private slots:
  void init() {
    seen_ = Seen{};
    seen = &seen_;
    // The layout's controls are copied so bindings can be attached: every edit box gets the change
    // binding and the second group box the left-press binding.
    controls_.assign(StartWindowLayout().controls.begin(), StartWindowLayout().controls.end());
    for (ControlRecord& c : controls_) {
      if (c.kind == ControlKind::EditBox) c.bindings = kChangeBinding;
      if (c.number == kGroupBox2) c.bindings = kGroupBoxPressBinding;
    }
    // The rest of the layout is copied whole, then its controls are pointed at the patched copy.
    layout_ = StartWindowLayout();
    layout_.controls = controls_;
    layer_.emplace();
    currentLayer = &*layer_;
    runtime_.emplace(*layer_, std::span(&layout_, 1), kHandlers);
    // Counts exit-routine runs so the Esc test can check the routine ran exactly once.
    runtime_->RegisterExitRoutine([] { ++seen->exitRoutineCalls; });
    runtime_->LoadStartWindow(kStartWindow);
    // Waiting for activation lets the focus and keyboard tests rely on the window having the real
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(layer_->Window()));
  }

  void cleanup() {
    // Reverse order of construction: the runtime goes before the layer it was built on, and the
    // globals are cleared after both.
    runtime_.reset();
    layer_.reset();
    currentLayer = nullptr;
    seen = nullptr;
  }

  // Created ran once during loading, while the window was still hidden, and the window is visible
  // by the time loading returns.
  void createdRunsOnceBeforeTheWindowIsVisible() {
    QCOMPARE(seen_.windowCreated, 1);
    QVERIFY(!seen_.visibleWhenCreated);
    QVERIFY(layer_->Window()->isVisible());
  }

  // Checks every control in the layout: it exists, is visible, has its record's parent (0 meaning
  // the window itself), sits at PositionInWindow's point and has the record's size.
  void windowHasItsTitleSizeAndEighteenControlsInPlace() {
    QWidget* window = layer_->Window();
    QCOMPARE(window->windowTitle(), qt::FromUtf8(layout_.window.title));
    // The client area of the Windows program inside its classic 451 x 410 frame.
    QCOMPARE(window->size(), QSize(445, 385));
    QVERIFY(!window->windowIcon().isNull());
    for (const ControlRecord& record : layout_.controls) {
      QWidget* widget = Control(record.number);
      QVERIFY2(widget != nullptr, record.name.data());
      QVERIFY2(widget->isVisible(), record.name.data());
      QWidget* expectedParent = record.parent == 0 ? layer_->Window() : Control(record.parent);
      QCOMPARE(widget->parentWidget(), expectedParent);
      Point inWindow = PositionInWindow(layout_, record);
      QCOMPARE(widget->mapTo(window, QPoint(0, 0)), QPoint(inWindow.x, inWindow.y));
      QCOMPARE(widget->size(), QSize(record.width, record.height));
    }
    QCOMPARE(qobject_cast<QGroupBox*>(Control(kGroupBox1))->title(), QString("计算区"));
    QCOMPARE(qobject_cast<QGroupBox*>(Control(kGroupBox2))->title(), QString("使用说明"));
    QCOMPARE(Button()->text(), QString("计 算"));
    // Neither default nor auto-default, so Enter in any control cannot press the button; the Enter
    // test depends on this.
    QVERIFY(!Button()->isDefault() && !Button()->autoDefault());
  }

  void startsWithTheCaretInAnEmptyArchiveBox() {
    // Loading leaves the focus in the archive box, with all three boxes empty.
    QCOMPARE(Focused(), Control(kEditBox1));
    for (ControlNumber box : {kEditBox1, kEditBox2, kEditBox3})
      QVERIFY(Edit(box)->text().isEmpty());
  }

  void tabAndShiftTabFollowTheTabOrder() {
    // The order starts and ends with the archive box, so four Tabs go all the way round; the
    // read-only result box is in the cycle too.
    const std::array order{kEditBox1, kButton1, kEditBox2, kEditBox3, kEditBox1};
    for (std::size_t i = 1; i < order.size(); ++i) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      QCOMPARE(Focused(), Control(order[i]));
    }
    // Walks the same order backwards from index 4 to 0, one Shift+Tab each, ending in the archive
    // box.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
      QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(Focused(), Control(order[i - 1]));
    }
    // One more Shift+Tab from the archive box wraps round to the last control in the order, the
    // result box.
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(), Control(kEditBox3));
  }

  void typingKeepsOnlyDigitsAndMinusUpToTheLimit() {
    // "a1b2c" keeps only "12", and the archive box then takes no third character.
    TypeInto(kEditBox1, "a1b2c");
    QCOMPARE(Edit(kEditBox1)->text(), QString("12"));
    TypeInto(kEditBox1, "3");
    QCOMPARE(Edit(kEditBox1)->text(), QString("12"));
    // Dot, space and 中 are dropped; the picture box takes up to four characters, so "-999" fills
    // it.
    TypeInto(kEditBox2, "-9.9 9中9");
    QCOMPARE(Edit(kEditBox2)->text(), QString("-999"));
    // The result box is read-only, so typing leaves it empty.
    TypeInto(kEditBox3, "5");
    QCOMPARE(Edit(kEditBox3)->text(), QString());
  }

  void leavingAnInputBoxTidiesItsText_data() {
    QTest::addColumn<quint32>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // Lone or doubled minus signs and zeros tidy to empty, a leading zero goes ("07" to "7"), and
    // text from a minus after a digit on is cut ("5-" to "5").
    const std::pair<const char*, const char*> archive[] = {{"-", ""},   {"0", ""},    {"-0", ""},
                                                           {"00", ""},  {"--", ""},   {"07", "7"},
                                                           {"5-", "5"}, {"-5", "-5"}, {"99", "99"}};
    for (auto [typed, after] : archive) {
      QTest::addRow("archive %s", typed) << quint32(kEditBox1) << QString(typed) << QString(after);
    }
    // The picture box follows the same rules with four characters: "0720" becomes "720" and "12-3"
    // becomes "12".
    const std::pair<const char*, const char*> picture[] = {
        {"0720", "720"}, {"12-3", "12"}, {"9999", "9999"}, {"-999", "-999"}};
    for (auto [typed, after] : picture) {
      QTest::addRow("picture %s", typed) << quint32(kEditBox2) << QString(typed) << QString(after);
    }
  }

  void leavingAnInputBoxTidiesItsText() {
    QFETCH(quint32, box);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    TypeInto(box, typed);
    // Typing raises its own change events; clearing them leaves only what leaving the box raises.
    seen_.changes.clear();
    // The tidying happens when the box loses the focus, here by Tab.
    QTest::keyClick(Control(box), Qt::Key_Tab);
    QCOMPARE(Edit(box)->text(), after);
    // A change event only when the text really changed.
    QCOMPARE(seen_.changes.size(), std::size_t(typed == after ? 0 : 1));
  }

  void pasteIsUnfilteredButLimited() {
    // A paste skips the key filter but not the length limit: "12345" becomes "1234" and "abc" goes
    // in, until leaving the box tidies it away.
    QApplication::clipboard()->setText("12345");
    Control(kEditBox2)->setFocus();
    QTest::keyClick(Control(kEditBox2), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit(kEditBox2)->text(), QString("1234"));
    Edit(kEditBox2)->clear();
    QApplication::clipboard()->setText("abc");
    QTest::keyClick(Control(kEditBox2), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit(kEditBox2)->text(), QString("abc"));
    QTest::keyClick(Control(kEditBox2), Qt::Key_Tab);
    QCOMPARE(Edit(kEditBox2)->text(), QString());
    // A character the program's code page cannot hold is no trouble either.
    Control(kEditBox2)->setFocus();
    // The pasted text is a 7 followed by one character outside the basic plane; after tidying only
    // the 7 is left.
    QApplication::clipboard()->setText(QString::fromUtf8("7\xF0\x9F\x98\x80"));
    QTest::keyClick(Control(kEditBox2), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Control(kEditBox2), Qt::Key_Tab);
    QCOMPARE(Edit(kEditBox2)->text(), QString("7"));
  }

  void aPasteStopsAtItsFirstLineBreak_data() {
    QTest::addColumn<quint32>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // A paste keeps only the text before its first line break; a break at the start leaves
    // nothing, and a long first line is still cut to the box's limit.
    QTest::newRow("LF, archive box") << quint32(kEditBox1) << QString("1\n234") << QString("1");
    QTest::newRow("CR LF, picture box") << quint32(kEditBox2) << QString("12\r\n34") << QString("12");
    QTest::newRow("line break first") << quint32(kEditBox2) << QString("\n99") << QString();
    QTest::newRow("long first line") << quint32(kEditBox2) << QString("123456\n7") << QString("1234");
  }

  void aPasteStopsAtItsFirstLineBreak() {
    QFETCH(quint32, box);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QApplication::clipboard()->setText(pasted);
    Control(box)->setFocus();
    QTest::keyClick(Control(box), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit(box)->text(), shown);
    // The context menu's paste follows the same rule.
    Edit(box)->clear();
    // A mouse context-menu event opens the box's own popup menu, whose paste action is then found
    // by its object name.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                Control(box)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Control(box), &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* paste = menu->findChild<QAction*>("edit-paste");
    QVERIFY(paste != nullptr);
    paste->trigger();
    // The popup is closed after the paste so it does not stay open into the next data row.
    menu->close();
    QCOMPARE(Edit(box)->text(), shown);
  }

  void aPasteIntoTheMiddleKeepsTheTextAroundIt() {
    TypeInto(kEditBox2, "19");
    // With the caret between 1 and 9, only the 5 before the line break is inserted, giving "159".
    Edit(kEditBox2)->setCursorPosition(1);
    QApplication::clipboard()->setText("5\n6");
    QTest::keyClick(Control(kEditBox2), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit(kEditBox2)->text(), QString("159"));
    // The read-only result box takes no paste at all.
    Control(kEditBox3)->setFocus();
    // Ctrl+V on the read-only box leaves it empty.
    QTest::keyClick(Control(kEditBox3), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Edit(kEditBox3)->text(), QString());
  }

  void clickingCalculateShowsTheCodeThroughTheBoxes() {
    TypeInto(kEditBox1, "18");
    TypeInto(kEditBox2, "4320");
    seen_.changes.clear();
    // No message box comes up for valid input; 18 and 4320 give 176 in the result box and leave
    // "0" in both input boxes.
    QCOMPARE(ClickCalculate(), std::nullopt);
    QCOMPARE(Edit(kEditBox3)->text(), QString("176"));
    QCOMPARE(Edit(kEditBox1)->text(), QString("0"));
    QCOMPARE(Edit(kEditBox2)->text(), QString("0"));
    // Each write raises one change event, so the list shows the calculation's intermediate values
    // in the order they were written.
    const std::vector<std::pair<ControlNumber, QString>> expected{
        {kEditBox1, "17"},  {kEditBox1, "170"}, {kEditBox2, "6"},
        {kEditBox3, "176"}, {kEditBox2, "0"},   {kEditBox1, "0"}};
    QCOMPARE(seen_.changes, expected);
    // The "0"s stay until the user enters a box and leaves it again; a second click computes
    // with them.
    QCOMPARE(ClickCalculate(), std::nullopt);
    QCOMPARE(Edit(kEditBox3)->text(), QString("-10"));
  }

  void theButtonTakesTheFocusBeforeItsClick() {
    TypeInto(kEditBox1, "1");
    // The click first moves the focus to the button, which tidies "0" away, so the calculation
    // sees an empty picture box and shows its message.
    TypeInto(kEditBox2, "0");  // normalised to empty when the button takes the focus
    auto shown = ClickCalculate();
    QVERIFY(shown.has_value());
    QCOMPARE(shown->first, QString("出错了....."));
    QCOMPARE(shown->second, QString("请输入计算的文件名.图片代码"));
    // The button keeps the focus after the message box is closed.
    QCOMPARE(layer_->Window()->focusWidget(), static_cast<QWidget*>(Button()));
  }

  void emptyInputShowsTheMessageAndChangesNoBox_data() {
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("picture");
    QTest::newRow("archive box empty") << QString() << QString("720");
    QTest::newRow("picture box empty") << QString("18") << QString();
    QTest::newRow("both empty") << QString() << QString();
  }

  void emptyInputShowsTheMessageAndChangesNoBox() {
    QFETCH(QString, archive);
    QFETCH(QString, picture);
    // Set beforehand so the test can show that the result box keeps its old text when the input is
    // refused.
    Edit(kEditBox3)->setText("176");
    TypeInto(kEditBox1, archive);
    TypeInto(kEditBox2, picture);
    seen_.changes.clear();
    auto shown = ClickCalculate();
    QVERIFY(shown.has_value());
    QCOMPARE(shown->first, QString("出错了....."));
    QCOMPARE(shown->second, QString("请输入计算的文件名.图片代码"));
    // No box is written: no change events, and all three texts are as they were before the click.
    QVERIFY(seen_.changes.empty());
    QVERIFY(!boxHadOwner_);  // the box has no owner window
    QCOMPARE(Edit(kEditBox1)->text(), archive);
    QCOMPARE(Edit(kEditBox2)->text(), picture);
    QCOMPARE(Edit(kEditBox3)->text(), QString("176"));
  }

  void aProgramTextLongerThanTheLimitIsShownWhole() {
    // The program can write past the archive box's two-character typing limit, and the text is
    // shown whole.
    MaybeText text = GbkText("170");
    runtime_->WriteControlText(kStartWindow, kEditBox1, kTextProperty, kWholeValue, text);
    QCOMPARE(Edit(kEditBox1)->text(), QString("170"));
    Control(kEditBox1)->setFocus();
    QTest::keyClick(Control(kEditBox1), Qt::Key_End);
    // At three characters, already over the limit, a typed 5 is refused.
    QTest::keyClick(Control(kEditBox1), Qt::Key_5);
    QCOMPARE(Edit(kEditBox1)->text(), QString("170"));
    QTest::keyClick(Control(kEditBox1), Qt::Key_Backspace);
    QTest::keyClick(Control(kEditBox1), Qt::Key_Backspace);
    // After two backspaces "1" is left; the first 5 makes "15" and the second is refused at the
    // limit.
    QTest::keyClick(Control(kEditBox1), Qt::Key_5);
    QTest::keyClick(Control(kEditBox1), Qt::Key_5);
    QCOMPARE(Edit(kEditBox1)->text(), QString("15"));
  }

  void theResultBoxIsReadOnlyYetSelectableAndCopyable() {
    runtime_->WriteControlText(kStartWindow, kEditBox3, kTextProperty, kWholeValue, GbkText("176"));
    QCOMPARE(Edit(kEditBox3)->text(), QString("176"));
    Control(kEditBox3)->setFocus();
    QCOMPARE(Focused(), Control(kEditBox3));
    // Select-all and copy work on the read-only box, putting "176" on the clipboard.
    QTest::keyClick(Control(kEditBox3), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Control(kEditBox3), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("176"));
    // Delete changes nothing, and the base colour stays white rather than a disabled look.
    QTest::keyClick(Control(kEditBox3), Qt::Key_Delete);
    QCOMPARE(Edit(kEditBox3)->text(), QString("176"));
    QCOMPARE(Edit(kEditBox3)->palette().color(QPalette::Base), QColor(Qt::white));
  }

  // Dark pixels of a widget's picture that another picture of it does not have.
  static int NewDarkPixels(const QImage& with, const QImage& without) {
    // Compares pixel by pixel, so both pictures must be the same size; a pixel counts when it
    // changed and its grey value is below 64.
    int count = 0;
    for (int y = 0; y < with.height(); ++y) {
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) != without.pixel(x, y) && qGray(with.pixel(x, y)) < 64) ++count;
      }
    }
    return count;
  }

  // The median brightness (0 black, 255 white) of the pixels in a widget's picture that differ
  // from the background, in the rectangle given (all of it when empty).
  static int MedianTextBrightness(QWidget* widget, QRect area = {}) {
    // Pixels equal to the palette's button colour count as background; the rest are taken as text.
    QImage picture = widget->grab().toImage();
    if (area.isEmpty()) area = picture.rect();
    const QRgb background = widget->palette().color(QPalette::Button).rgb();
    std::vector<int> text;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (picture.pixel(x, y) != background) text.push_back(qGray(picture.pixel(x, y)));
      }
    }
    // With no text pixels the result is 255, white, which fails any darkness check.
    if (text.empty()) return 255;
    // nth_element moves the middle value to index size/2, the upper middle for an even count; for
    // grey values 10, 30 and 200 it returns 30.
    std::nth_element(text.begin(), text.begin() + text.size() / 2, text.end());
    return text[text.size() / 2];
  }

  void twelvePixelTextIsDrawnCrispAndBlack() {
    // Black labels in the default font and in 宋体, and a group box title (its top band, above
    // the frame line, holds only the title).
    for (ControlNumber label : {kLabel2, kLabel3, kLabel5, kLabel8, kLabel10}) {
      // A median under 40 means the text is mostly near-black pixels, not grey anti-aliased ones.
      int brightness = MedianTextBrightness(Control(label));
      QVERIFY2(brightness < 40, qPrintable(QString("label %1: %2").arg(label, 0, 16).arg(brightness)));
    }
    // Only the top 80 by 5 band of the group box is measured, where its title is drawn above the
    // frame line.
    int title = MedianTextBrightness(Control(kGroupBox1), QRect(0, 0, 80, 5));
    QVERIFY2(title < 40, qPrintable(QString::number(title)));
  }

  void theResultBoxShowsTheTextPointerAndACaretWhenFocused() {
    for (ControlNumber box : {kEditBox1, kEditBox2, kEditBox3}) {
      // All three boxes, the read-only one included, show the text pointer.
      QCOMPARE(Control(box)->cursor().shape(), Qt::IBeamCursor);
    }
    // The unfocused picture is the reference; focusing should add at least ten new dark pixels, a
    // caret line.
    QImage unfocused = Control(kEditBox3)->grab().toImage();
    Control(kEditBox3)->setFocus(Qt::TabFocusReason);
    QCOMPARE(Focused(), Control(kEditBox3));
    QImage focused = Control(kEditBox3)->grab().toImage();
    // A caret line as tall as the text, at least.
    QVERIFY2(NewDarkPixels(focused, unfocused) >= 10,
             qPrintable(QString::number(NewDarkPixels(focused, unfocused))));
    Control(kEditBox1)->setFocus(Qt::TabFocusReason);
    // With the focus moved away, the result box's picture again has no dark pixels beyond the
    // unfocused one.
    QCOMPARE(NewDarkPixels(Control(kEditBox3)->grab().toImage(), unfocused), 0);
  }

  void enterAndF1DoNothingAndSpaceClicksTheFocusedButton() {
    TypeInto(kEditBox1, "18");
    TypeInto(kEditBox2, "4320");
    // Return, keypad Enter and F1 are sent to both input boxes and to the button.
    for (ControlNumber c : {kEditBox1, kEditBox2, kButton1}) {
      Control(c)->setFocus();
      QTest::keyClick(Control(c), Qt::Key_Return);
      QTest::keyClick(Control(c), Qt::Key_Enter);
      QTest::keyClick(Control(c), Qt::Key_F1);
    }
    // None of those keys ran the calculation or closed the window.
    QCOMPARE(Edit(kEditBox3)->text(), QString());
    QVERIFY(layer_->Window()->isVisible());
    Button()->setFocus();
    // Space on the focused button does click it, running the calculation to 176.
    QTest::keyClick(Button(), Qt::Key_Space);
    QCOMPARE(Edit(kEditBox3)->text(), QString("176"));
  }

  void leftPressesAnywhereOnTheBannerReachItsHandler() {
    QWidget* banner = Control(kPicBox1);
    // (QTest takes the point 0, 0 for the centre, so the top-left corner is left out.)
    const QPoint points[] = {{80, 28}, {0, 55}, {159, 0}, {159, 55}, {80, 1}, {5, 54}};
    for (QPoint p : points) {
      QTest::mouseMove(banner, p);  // a real click moves there first
      QTest::mousePress(banner, Qt::LeftButton, Qt::NoModifier, p);
      QTest::mouseRelease(banner, Qt::LeftButton, Qt::NoModifier, p);
    }
    // A press with Shift and Ctrl is delivered, while the right-button press, a press on label 8
    // and a bare mouse move are not, so one entry is added to the points.
    QTest::mousePress(banner, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {3, 4});
    QTest::mousePress(banner, Qt::RightButton, Qt::NoModifier, {80, 28});
    QTest::mousePress(Control(kLabel8), Qt::LeftButton, Qt::NoModifier, {5, 5});
    QTest::mouseMove(banner, {10, 10});
    QCOMPARE(seen_.bannerPresses.size(), std::size(points) + 1);
    for (std::size_t i = 0; i < std::size(points); ++i) {
      QCOMPARE(seen_.bannerPresses[i][0], std::uint32_t(points[i].x()));
      QCOMPARE(seen_.bannerPresses[i][1], std::uint32_t(points[i].y()));
      QCOMPARE(seen_.bannerPresses[i][2], 0u);
    }
    // The last entry carries both modifier flags; the plain presses carried 0.
    QCOMPARE(seen_.bannerPresses.back()[2], kCtrlDown | kShiftDown);
    // The press belongs to the banner alone, not also to the group box around it.
    QCOMPARE(seen_.groupBoxPresses, 0);
    // A press on the group box itself does reach its own handler once.
    QTest::mousePress(Control(kGroupBox2), Qt::LeftButton, Qt::NoModifier, {100, 5});
    QCOMPARE(seen_.groupBoxPresses, 1);
    // The banner keeps the arrow pointer.
    QCOMPARE(banner->cursor().shape(), Qt::ArrowCursor);
  }

  void maximisingLeavesTheControlsInPlace() {
    // A window manager offers maximising only to a window that may grow.
    QVERIFY(layer_->Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(layer_->Window()->maximumSize().width() > 445);
    QVERIFY(layer_->Window()->maximumSize().height() > 385);
    // The waits give the window manager time to apply the maximised and normal states before
    // anything is measured.
    layer_->Window()->showMaximized();
    QTest::qWait(50);
    // Controls keep their layout positions rather than stretching with the window.
    QCOMPARE(Control(kButton1)->mapTo(layer_->Window(), QPoint(0, 0)), QPoint(98, 146));
    QCOMPARE(Control(kGroupBox2)->geometry(), QRect(15, 232, 416, 128));
    QVERIFY(layer_->Window()->width() > 445);
    layer_->Window()->showNormal();
    QTest::qWait(50);
    // Restoring returns the window to its layout size.
    QCOMPARE(layer_->Window()->size(), QSize(445, 385));
  }

  void focusComesBackToTheSameControlAfterDeactivation() {
    // "07" is left untidy in the picture box while it has the focus.
    TypeInto(kEditBox2, "07");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing activation to another window tidies the focused box the same way leaving it does.
    QCOMPARE(Edit(kEditBox2)->text(), QString("7"));  // losing activation tidies the box too
    layer_->Window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(layer_->Window()));
    // Reactivation returns the focus to the control that had it.
    QCOMPARE(Focused(), Control(kEditBox2));
  }

  void escClosesTheWindowAndTheProgramEndsWithZero() {
    // The Esc is queued with a zero delay so it is delivered once RunMessageLoop is running, and
    // closing the window ends that loop.
    QTimer::singleShot(0, [this] { QTest::keyClick(Focused(), Qt::Key_Escape); });
    runtime_->RunMessageLoop();
    QVERIFY(!layer_->MainWindowExists());
    QCOMPARE(runtime_->QuitCode(), 0);
    // Ending with the quit code 0 returns 0 and runs the registered exit routine once.
    QCOMPARE(runtime_->EndProcessing(runtime_->QuitCode()), 0);
    QCOMPARE(seen_.exitRoutineCalls, 1);
  }

  void escWithAModifierDoesNotClose() {
    // Only a bare Esc closes; Shift+Esc leaves the window in place.
    QTest::keyClick(Focused(), Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(layer_->MainWindowExists());
  }
};

}  // namespace pelorin

// The class is declared in this source file with Q_OBJECT, so its moc output is included at the
// end.
QTEST_MAIN(pelorin::QtWindowTest)
#include "test_qt_window.moc"
