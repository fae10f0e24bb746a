#include "app/qt/qt_window_layer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <cstdlib>

#include "app/qt/control_widgets.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_text.h"
#include "app/runtime.h"

namespace pelorin::qt {
namespace {

// Windows message-box style bits and button ids, as the run time speaks them.
constexpr std::uint32_t kButtonsMask = 0xF;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr std::uint32_t kTaskModal = 0x2000;
constexpr std::uint32_t kSystemModal = 0x1000;
enum ButtonId { kIdOk = 1, kIdCancel, kIdAbort, kIdRetry, kIdIgnore, kIdYes, kIdNo };

struct ButtonChoice {
  QMessageBox::StandardButton button;
  ButtonId id;
};

std::vector<ButtonChoice> ButtonsFor(std::uint32_t flags) {
  switch (flags & kButtonsMask) {
    case 1:
      return {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
    case 2:
      return {{QMessageBox::Abort, kIdAbort},
              {QMessageBox::Retry, kIdRetry},
              {QMessageBox::Ignore, kIdIgnore}};
    case 3:
      return {
          {QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
    case 4:
      return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
    case 5:
      return {{QMessageBox::Retry, kIdRetry}, {QMessageBox::Cancel, kIdCancel}};
    default:
      return {{QMessageBox::Ok, kIdOk}};
  }
}

QMessageBox::Icon IconFor(std::uint32_t flags) {
  switch (flags & kIconMask) {
    case 0x10:
      return QMessageBox::Critical;
    case 0x20:
      return QMessageBox::Question;
    case 0x30:
      return QMessageBox::Warning;
    case 0x40:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

QtWindowLayer::QtWindowLayer() {
  // The classic style draws what the layout describes: group box titles set into the frame,
  // sunken edit boxes and plain push buttons.
  if (QStyle* classic = QStyleFactory::create("Windows")) QApplication::setStyle(classic);
  QApplication::setQuitOnLastWindowClosed(false);
  // Every widget starts in the window's default GUI font, so none loads the toolkit's own
  // default face first.
  QApplication::setFont(DefaultGuiFont());
}

QtWindowLayer::~QtWindowLayer() { ReleaseResources(); }

void QtWindowLayer::ProcessPendingMessages() { QCoreApplication::processEvents(); }

bool QtWindowLayer::CreateMainWindow(const Layout& layout) {
  layout_ = &layout;
  MainWindow::Callbacks callbacks{[this](std::int32_t number) {
                                    EventRecord record = MakeEvent(layout_->window.number,
                                                                   layout_->window.number, number);
                                    Runtime::Current()->RaiseEvent(record);
                                    return !(record.hasResult && record.result == 0);
                                  },
                                  [this] { CloseWindow(); }};
  window_ = new MainWindow(layout, std::move(callbacks));
  window_->PlaceOnScreen();
  inputFilter_ = std::make_unique<InputEventFilter>(InputEventFilter::Hooks{
      [this]() -> QWidget* { return window_.data(); },
      [](EventRecord& record) { Runtime::Current()->RaiseEvent(record); }, layout.window.number});
  qApp->installEventFilter(inputFilter_.get());
  return true;
}

bool QtWindowLayer::CreateControl(const ControlRecord& control) {
  if (!window_) return false;
  EventSink sink = [this](ControlNumber number, std::int32_t event) {
    RaiseControlEvent(number, event);
  };
  controls_[control.number] = CreateControlWidget(control, window_, sink);
  return true;
}

void QtWindowLayer::PlaceControl(const ControlRecord& control) {
  QWidget* widget = Control(control.number);
  if (widget == nullptr) return;
  QWidget* parent = control.parent == 0 ? window_.data() : Control(control.parent);
  if (parent != nullptr && widget->parentWidget() != parent) {
    widget->setParent(parent);
    widget->hide();
  }
  widget->setGeometry(control.left, control.top, control.width, control.height);
  widget->raise();  // later-created siblings lie on top
}

void QtWindowLayer::SetControlVisible(ControlNumber control, bool visible) {
  if (QWidget* widget = Control(control)) widget->setVisible(visible);
}

bool QtWindowLayer::MainWindowExists() const { return !window_.isNull(); }

void QtWindowLayer::ShowMainWindow() {
  if (!window_) return;
  window_->showNormal();
  window_->PlaceOnScreen();
  window_->activateWindow();
  window_->raise();
  // The tab stops in the layout's tab order; Qt wraps from the last back to the first.
  std::vector<ControlNumber> order = TabOrder(*layout_);
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(Control(order[i - 1]), Control(order[i]));
  }
}

std::optional<ControlNumber> QtWindowLayer::FocusedControl() const {
  if (!window_) return std::nullopt;
  return ControlNumberOf(window_->focusWidget());
}

void QtWindowLayer::SettleInitialFocus() {
  if (!window_ || window_->focusWidget() != nullptr) return;
  std::vector<ControlNumber> order = TabOrder(*layout_);
  if (!order.empty()) {
    if (QWidget* first = Control(order.front())) first->setFocus(Qt::TabFocusReason);
  }
}

int QtWindowLayer::RunMessageLoop() { return QApplication::exec(); }

void QtWindowLayer::PostQuit(int exitCode) { QCoreApplication::exit(exitCode); }

QWidget* QtWindowLayer::Control(ControlNumber control) const {
  auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second.data();
}

GbkText QtWindowLayer::ReadText(ControlNumber control) const {
  auto* edit = qobject_cast<QLineEdit*>(Control(control));
  return edit ? ToGbk(edit->text()) : GbkText();
}

void QtWindowLayer::WriteText(ControlNumber control, std::string_view gbk) {
  if (auto* edit = dynamic_cast<EditBox*>(Control(control))) {
    edit->WriteProgramText(FromGbk(gbk));
  }
}

int QtWindowLayer::ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                                  std::string_view gbkTitle) {
  QMessageBox box(IconFor(flags), FromGbk(gbkTitle), WithQtLineBreaks(FromGbk(gbkMessage)),
                  QMessageBox::NoButton, nullptr);
  std::vector<ButtonChoice> choices = ButtonsFor(flags);
  for (const ButtonChoice& choice : choices) box.addButton(choice.button);
  // Task-modal and system-modal boxes keep every window of the program from input; a box
  // without either (the fatal error box) leaves the window enabled.
  bool modal = (flags & (kTaskModal | kSystemModal)) != 0;
  box.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  // The box has no owner: a top-level window of its own, not a dialog that the window system
  // would tie to the main window (or, on X11, to the program's window group). Set after the
  // modality, which makes the box a dialog again.
  box.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  box.exec();
  auto pressed = static_cast<QMessageBox::StandardButton>(box.standardButton(box.clickedButton()));
  for (const ButtonChoice& choice : choices) {
    if (choice.button == pressed) return choice.id;
  }
  // Closed by its close box or Esc: Cancel where there is one, otherwise the only button.
  for (const ButtonChoice& choice : choices) {
    if (choice.id == kIdCancel) return kIdCancel;
  }
  return choices.front().id;
}

void QtWindowLayer::RaiseControlEvent(ControlNumber control, std::int32_t number) {
  if (!layout_ || !window_) return;
  EventRecord record = MakeEvent(layout_->window.number, control, number);
  Runtime::Current()->RaiseEvent(record);
}

void QtWindowLayer::CloseWindow() {
  if (!window_) return;
  window_->hide();
  window_->deleteLater();
  window_.clear();
  Runtime::Current()->WindowDestroyed();
}

void QtWindowLayer::ReleaseResources() {
  if (inputFilter_) {
    qApp->removeEventFilter(inputFilter_.get());
    inputFilter_.reset();
  }
  delete window_.data();
  window_.clear();
  controls_.clear();
}

void QtWindowLayer::ExitProcess(int exitCode) { std::_Exit(exitCode); }

}  // namespace pelorin::qt
