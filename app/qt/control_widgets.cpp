/*
 * Builds the Qt widgets for layout control records and gives them the behaviour the layout
 * expects. CreateControlWidget picks a widget by the record's kind and wires button clicks and
 * text changes to the event sink. Before hiding each widget, it tags it with its control number,
 * name, rectangle and enabled state. Labels and the picture box paint themselves over the
 * button-face colour. The edit box keeps a typing limit, filters typed characters for the two
 * integer rules, pastes only a first line, and draws its own blinking caret when read-only;
 * program writes set a flag so they raise no change event.
 */
#include "app/qt/control_widgets.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>

#include "app/event.h"
#include "app/geometry.h"
#include "app/input_rules.h"
#include "app/qt/fonts.h"
#include "app/qt/images.h"
#include "app/qt/qt_text.h"
#include "app/text_wrap.h"
#include "assets/assets.h"

namespace pelorin::qt {
namespace {

// Used as the typing limit when the record gives no positive maximum length; it equals QLineEdit's
// own default maximum length.
constexpr int kNoLimit = 32767;

QColor ToQColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Single-line centred labels get vertical centring and no wrapping; every other line mode is
// top-aligned and wrapped, e.g. a Centre label in another mode gives AlignHCenter | AlignTop |
// TextWordWrap.
int LabelFlags(const ControlRecord& record) {
  int horizontal = record.align == HorizontalAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
  if (record.lines == LineMode::OneLineCentred) {
    return horizontal | Qt::AlignVCenter | Qt::TextSingleLine;
  }
  return horizontal | Qt::AlignTop | Qt::TextWordWrap;
}

// Keeps what PastedLine returns for the text, going through UTF-16 strings both ways.
QString FirstLine(const QString& text) {
  return QString::fromStdU16String(std::u16string(PastedLine(text.toStdU16String())));
}

// Keeps, in order, each character that AcceptsTypedCharacter allows; an empty input gives an empty
// result.
QString FilteredTyping(const QString& typed) {
  QString kept;
  for (QChar c : typed) {
    if (AcceptsTypedCharacter(c.unicode())) kept += c;
  }
  return kept;
}

// Every created widget passes through here, so ControlNumberOf can later find its record's number;
// the widget starts hidden until the layer shows it.
void Tag(QWidget* widget, const ControlRecord& record) {
  widget->setProperty(kControlNumberProperty, QVariant::fromValue<quint32>(record.number));
  widget->setObjectName(FromUtf8(record.name));
  widget->setGeometry(record.left, record.top, record.width, record.height);
  widget->setEnabled(record.enabled);
  widget->hide();
}

}  // namespace

// A null object, or one that was never tagged, gives no number.
std::optional<ControlNumber> ControlNumberOf(const QObject* widget) {
  QVariant number = widget ? widget->property(kControlNumberProperty) : QVariant();
  if (!number.isValid()) return std::nullopt;
  return number.value<quint32>();
}

LabelWidget::LabelWidget(const ControlRecord& record, QWidget* parent)
    : QWidget(parent),
      text_(WithQtLineBreaks(FromUtf8(record.text))),
      colour_(ToQColor(record.textColour)),
      flags_(LabelFlags(record)) {
  setFont(FontFor(record.font));
  // Labels never take the focus, so tabbing skips them.
  setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(colour_);
  painter.setClipRect(rect());
  // A single-line label shows line breaks as spaces, so a text of two lines is drawn on one.
  if (flags_ & Qt::TextSingleLine) {
    QString shown = text_;
    painter.drawText(rect(), flags_, shown.replace('\n', ' '));
    return;
  }
  DrawWrappedText(painter);
}

void LabelWidget::DrawWrappedText(QPainter& painter) const {
  // Lines follow each other at the font's character height, as the layout's bitmap faces set
  // them; the stand-in faces would otherwise space them wider and push the last lines out.
  const QFontMetrics metrics(font());
  // A 12-pixel font puts lines at y = 0, 12, 24 and so on; the max keeps the step at 1 or more
  // when the font has no pixel size.
  const int lineStep = std::max(1, font().pixelSize());
  auto measure = [&metrics](std::u16string_view piece) {
    return metrics.horizontalAdvance(QString::fromStdU16String(std::u16string(piece)));
  };
  // Only the horizontal part of the flags is kept; each line is vertically centred in its own
  // band, one step high.
  const int horizontal = flags_ & Qt::AlignHorizontal_Mask;
  int y = 0;
  for (const std::u16string& line : WrapText(text_.toStdU16String(), width(), measure)) {
    // A line is skipped once its top reaches the bottom edge; a line that starts inside the box is
    // cut off by the clip set in paintEvent.
    if (y >= height()) break;
    painter.drawText(QRect(0, y, width(), lineStep), horizontal | Qt::AlignVCenter,
                     QString::fromStdU16String(line));
    y += lineStep;
  }
}

PictureBox::PictureBox(const ControlRecord& record, QWidget* parent) : QWidget(parent) {
  // Only the banner picture is decoded; for any other picture the box paints only its background.
  if (record.picture == Picture::Banner) {
    picture_ = DecodeImage(BannerGif(), "gif");
  }
  setFocusPolicy(Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  if (picture_.isNull()) return;
  Rect place = FitPicture({picture_.width(), picture_.height()}, {width(), height()});
  // The scaled copy is cached and rebuilt only when the fitted size changes, so repaints at the
  // same size reuse it.
  if (shown_.size() != QSize(place.width, place.height)) {
    // Smooth scaling where the display has more than 16 bits per pixel.
    shown_ = picture_.scaled(place.width, place.height, Qt::IgnoreAspectRatio,
                             depth() > 16 ? Qt::SmoothTransformation : Qt::FastTransformation);
  }
  painter.drawImage(place.left, place.top, shown_);
}

EditBox::EditBox(const ControlRecord& record, QWidget* parent, EventSink sink)
    : QLineEdit(parent),
      number_(record.number),
      rule_(record.input),
      limit_(record.maxLength > 0 ? record.maxLength : kNoLimit),
      sink_(std::move(sink)) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  setFont(DefaultGuiFont());
  setReadOnly(rule_ == InputRule::ReadOnly);
  if (isReadOnly()) {
    setCursor(Qt::IBeamCursor);  // the text pointer, which a read-only line edit would drop
    // The caret toggles twice per flash period, so a 1000 ms flash time gives a 500 ms interval;
    // the max keeps the interval at 1 ms or more for very small flash times.
    caretBlink_.setInterval(std::max(1, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(&caretBlink_, &QTimer::timeout, this, [this] {
      caretShown_ = !caretShown_;
      update();
    });
  }
  setMaxLength(limit_);
  // A box that is not a tab stop still takes the focus when clicked.
  setFocusPolicy(record.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  QPalette colours = palette();
  // White base and black text in every colour group, so the box looks the same when inactive or
  // disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Base, Qt::white);
    colours.setColor(group, QPalette::Text, Qt::black);
  }
  setPalette(colours);
  // Writes through WriteProgramText raise nothing, but typing, pasting and the setText in
  // NormaliseOnFocusLoss do raise the change event.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!programWriting_) sink_(number_, event::kTextChanged);
  });
  // textEdited fires only for user edits, so the limit follows the user's edits of an over-long
  // program text.
  connect(this, &QLineEdit::textEdited, this, [this] { FitLimitToText(); });
}

// With a limit of 10 and a 15-character text the limit becomes 15; after the user deletes down to
// 12 it becomes 12, and it never drops below 10.
void EditBox::FitLimitToText() {
  // A text the program wrote may be longer than the typing limit; the box keeps it whole and
  // lets the user shorten it, but not lengthen it.
  setMaxLength(std::max<int>(limit_, static_cast<int>(text().size())));
}

void EditBox::WriteProgramText(const QString& text) {
  // The flag brackets setText, so the textChanged handler raises nothing. The limit is raised
  // first so that setText does not truncate a text longer than the typing limit.
  programWriting_ = true;
  setMaxLength(std::max<int>(limit_, static_cast<int>(text.size())));
  setText(text);
  // The caret goes to the start, so a long text shows its beginning.
  setCursorPosition(0);
  programWriting_ = false;
}

void EditBox::NormaliseOnFocusLoss() {
  // Only the two integer rules tidy their text; other boxes keep it as typed.
  if (rule_ != InputRule::ShortInteger && rule_ != InputRule::Integer) return;
  // With a selection, the position passed on is the selection's start.
  int start = hasSelectedText() ? selectionStart() : cursorPosition();
  // The text goes to the shared rule as GBK and comes back the same way.
  FocusLossEdit edit = pelorin::NormaliseOnFocusLoss(rule_, ToGbk(text()), start);
  if (!edit.changed) return;
  // This setText is not a program write, so it raises a change event; the limit then follows the
  // new length.
  setText(FromGbk(edit.text));
  FitLimitToText();
  setCursorPosition(edit.caret);
}

void EditBox::PasteFirstLine(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  QString pasted = QGuiApplication::clipboard()->text(mode);
  // An empty clipboard still inserts when text is selected, which removes the selection.
  if (pasted.isEmpty() && !hasSelectedText()) return;
  insert(FirstLine(pasted));
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QPointer<QMenu> menu = createStandardContextMenu();
  if (!menu) return;
  // The menu's paste entry is the action wired to QLineEdit::paste; it is rewired here.
  for (QAction* action : menu->actions()) {
    // A disconnect succeeds only for an action that was actually connected to paste, so every
    // other entry keeps its own connection. Both the pointer form and the string form are tried.
    bool wiredToPaste = disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
                        disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
    if (!wiredToPaste) continue;
    action->setObjectName(QStringLiteral("edit-paste"));
    connect(action, &QAction::triggered, this, [this] { PasteFirstLine(QClipboard::Clipboard); });
  }
  // The menu deletes itself once closed; popup does not block, so this method returns while the
  // menu is still shown.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
  // A middle click pastes the selection clipboard where the platform has one. The selection is
  // cleared first, so the text is inserted at the caret instead of replacing it.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      !isReadOnly()) {
    deselect();
    PasteFirstLine(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void EditBox::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  // Drops without text, or whose text is already a single line, go through unchanged.
  if (dropped == nullptr || !dropped->hasText() || FirstLine(dropped->text()) == dropped->text()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData firstLine;
  firstLine.setText(FirstLine(dropped->text()));
  // A copy of the event carrying only the first line goes to QLineEdit, and its outcome is copied
  // back to the real event.
  QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                 event->modifiers());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}

void EditBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Only read-only boxes draw their own caret. It blinks only when the platform's flash time is
  // above 0; otherwise it stays shown.
  if (!isReadOnly()) return;
  caretShown_ = true;
  if (QGuiApplication::styleHints()->cursorFlashTime() > 0) caretBlink_.start();
  update();
}

void EditBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Runs for every box; for editable ones the timer was never started.
  caretBlink_.stop();
  caretShown_ = false;
  update();
}

void EditBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!isReadOnly() || !caretShown_ || !hasFocus()) return;
  QPainter painter(this);
  QRect caret = cursorRect();
  // Draws a one-pixel-wide line at the horizontal centre of QLineEdit's cursor rectangle, in the
  // text colour, over the normal painting.
  painter.fillRect(QRect(caret.center().x(), caret.top(), 1, caret.height()),
                   palette().color(QPalette::Text));
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    // Paste shortcuts go through PasteFirstLine even in a read-only box, where they do nothing.
    PasteFirstLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  bool filtered = rule_ == InputRule::ShortInteger || rule_ == InputRule::Integer;
  QString typed = event->text();
  // Control characters and Ctrl or Alt combinations do not count as typing, so keys such as
  // Backspace and shortcuts such as Ctrl+C still reach QLineEdit.
  bool isTyping = !typed.isEmpty() && typed.front().unicode() >= 32 &&
                  !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // A key whose text holds even one rejected character is dropped whole, not trimmed.
  if (filtered && isTyping && FilteredTyping(typed) != typed) {
    event->accept();  // dropped silently
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
  if (rule_ == InputRule::ShortInteger || rule_ == InputRule::Integer) {
    // Input-method commits are trimmed to the accepted characters instead of being dropped; the
    // pre-edit string and its attributes pass unchanged.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(FilteredTyping(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// The button's click lambda holds its own copies of the sink and the number, so clicks do not
// depend on the record after creation.
QWidget* CreateControlWidget(const ControlRecord& record, QWidget* parent, const EventSink& sink) {
  QWidget* widget = nullptr;
  switch (record.kind) {
    case ControlKind::EditBox:
      widget = new EditBox(record, parent, sink);
      break;
    case ControlKind::Label:
      widget = new LabelWidget(record, parent);
      break;
    case ControlKind::PicBox:
      widget = new PictureBox(record, parent);
      break;
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(FromUtf8(record.text), parent);
      box->setFont(DefaultGuiFont());
      box->setFocusPolicy(Qt::NoFocus);
      widget = box;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(FromUtf8(record.text), parent);
      button->setFont(FontFor(record.font));
      // Neither auto-default nor default, so Enter does not press the button.
      button->setAutoDefault(false);
      button->setDefault(false);
      button->setFocusPolicy(record.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
      ControlNumber number = record.number;
      // The button is the connection's context object, so the connection ends when the button is
      // deleted.
      QObject::connect(button, &QPushButton::clicked, button,
                       [sink, number] { sink(number, event::kClicked); });
      widget = button;
      break;
    }
  }
  Tag(widget, record);
  return widget;
}

}  // namespace pelorin::qt
