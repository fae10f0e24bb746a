// The widgets that stand for the layout's control kinds. Each is built from its control record
// alone; nothing here knows a particular control.
#pragma once

#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/layout.h"

namespace pelorin::qt {

// Raises an event of a control (the control's number, the event number).
using EventSink = std::function<void(ControlNumber, std::int32_t)>;

// The record's number, kept on every control widget.
inline constexpr char kControlNumberProperty[] = "pelorinControlNumber";
std::optional<ControlNumber> ControlNumberOf(const QObject* widget);

// Creates the widget for a record, hidden, as a child of `parent`.
QWidget* CreateControlWidget(const ControlRecord& record, QWidget* parent, const EventSink& sink);

// A label: fills its whole rectangle with the button-face colour, then draws its text.
class LabelWidget : public QWidget {
 public:
  LabelWidget(const ControlRecord& record, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawWrappedText(QPainter& painter) const;

  QString text_;
  QColor colour_;
  int flags_;
};

// The banner: centred, scaled down smoothly to fit, never enlarged.
class PictureBox : public QWidget {
 public:
  PictureBox(const ControlRecord& record, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QImage shown_;  // the picture at the size it is drawn
};

// An edit box. The two input boxes accept only digits and minus when typed, and tidy their text
// when they lose the focus; the result box is read-only but can be focused, selected and copied.
class EditBox : public QLineEdit {
 public:
  EditBox(const ControlRecord& record, QWidget* parent, EventSink sink);

  // Replaces the whole text as the program does: not limited by the typing limit or read-only
  // setting, and raising no change event of its own.
  void WriteProgramText(const QString& text);
  // The tidying that happens when the box loses the focus.
  void NormaliseOnFocusLoss();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FitLimitToText();
  // Every paste (keyboard, context menu, middle button) inserts the clipboard's first line only,
  // as a one-line box does; the typing limit still applies.
  void PasteFirstLine(QClipboard::Mode mode);

  ControlNumber number_;
  InputRule rule_;
  int limit_;
  bool programWriting_ = false;
  EventSink sink_;
  // A read-only box still shows a blinking caret while it has the focus, as every edit box does.
  QTimer caretBlink_;
  bool caretShown_ = false;
};

}  // namespace pelorin::qt
