/*
 * Implements WindowLayer on Win32. CreateMainWindow registers the window classes and stores the
 * layout. CreateControl needs a control's parent to be created first, because the parent is looked
 * up among controls_. PlaceControl then stacks the controls, and ShowMainWindow and
 * SettleInitialFocus follow. controls_ pairs each ControlRecord, borrowed from the layout, with
 * its HWND and is searched linearly in both directions. textBeingReplaced_, rememberedFocus_,
 * focusSettled_ and shown_ are the state that the window procedures and the message loop share
 * through the public helpers.
 */
#include "app/win32/win32_layer.h"

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <string>

#include "app/geometry.h"
#include "app/runtime.h"
#include "app/win32/control_windows.h"
#include "app/win32/keyboard_navigation.h"
#include "app/win32/label.h"
#include "app/win32/main_window.h"
#include "app/win32/message_loop.h"
#include "app/win32/picture_box.h"
#include "app/win32/wide_text.h"
#include "assets/assets.h"

namespace pelorin::win32 {
namespace {

// The icon resource is sized to the given system metrics; a null result is allowed, and the
// destructor skips it.
HICON LoadProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

}  // namespace

Win32Layer::Win32Layer(HINSTANCE instance) : instance_(instance) {}

Win32Layer::~Win32Layer() {
  if (largeIcon_ != nullptr) DestroyIcon(largeIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

bool Win32Layer::RegisterClasses() {
  // Once registration has succeeded, later calls return at once.
  if (classesRegistered_) return true;
  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  largeIcon_ = LoadProgramIcon(instance_, SM_CXICON, SM_CYICON);
  smallIcon_ = LoadProgramIcon(instance_, SM_CXSMICON, SM_CYSMICON);
  // The && stops at the first class that fails to register.
  classesRegistered_ = RegisterMainWindowClass(instance_, largeIcon_, smallIcon_) &&
                       RegisterLabelClass(instance_) && RegisterPictureBoxClass(instance_);
  return classesRegistered_;
}

void Win32Layer::ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PeekMessageW has already removed WM_QUIT, so it is posted again with the same code;
      // RunQueue's GetMessageW then sees it and returns.
      PostQuitMessage(static_cast<int>(message.wParam));  // left for the loop to take
      return;
    }
    HandleQueuedMessage(*this, message);
  }
}

bool Win32Layer::CreateMainWindow(const Layout& layout) {
  if (!RegisterClasses()) return false;
  // The layout is set before CreateWindowExW, because MainWindowProcedure ignores every message
  // until LoadedLayout is non-null.
  layout_ = &layout;
  const WindowRecord& record = layout.window;
  Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  Size outer{record.outerWidth, record.outerHeight};
  Point origin = CentredWindowOrigin(screen, outer);
  std::wstring title = WideFromUtf8(record.title);
  // A fixed dialog frame (the caption brings it) with the system menu and both size boxes.
  constexpr DWORD kStyle =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  // Passing this as the creation parameter lets the window procedure find the layer from
  // WM_NCCREATE onwards.
  window_ = CreateWindowExW(0, kMainWindowClass, title.c_str(), kStyle, origin.x, origin.y,
                            outer.width, outer.height, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  RECT placed;
  GetWindowRect(window_, &placed);
  // When the placed rectangle differs from the asked outer size, the size and origin are applied
  // again.
  if (placed.right - placed.left != outer.width || placed.bottom - placed.top != outer.height) {
    SetWindowPos(window_, nullptr, origin.x, origin.y, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  return true;
}

bool Win32Layer::CreateControl(const ControlRecord& control) {
  // The banner is loaded once, by the first picture box that shows it; later boxes share banner_.
  if (control.kind == ControlKind::PicBox && control.picture == Picture::Banner &&
      !banner_.Loaded()) {
    banner_.Load(BannerGif());
  }
  // Parent 0 means the main window; any other parent must already be in controls_, or creation
  // fails.
  HWND parent = control.parent == 0 ? window_ : WindowOf(control.parent);
  if (parent == nullptr) return false;
  HWND created = CreateControlWindow(*this, control, parent);
  if (created == nullptr) return false;
  // Only a pointer to the record is kept, so the Layout must outlive the controls.
  controls_.push_back({&control, created});
  return true;
}

void Win32Layer::PlaceControl(const ControlRecord& control) {
  // Controls are placed in ascending number, each on top of its siblings: the higher number
  // lies above.
  if (HWND placed = WindowOf(control.number)) {
    // HWND_TOP puts the window above its siblings, while the flags keep its position, size and
    // activation as they are.
    SetWindowPos(placed, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32Layer::SetControlVisible(ControlNumber control, bool visible) {
  // SW_SHOWNA shows the control without activating anything, so the focus stays where it is.
  if (HWND shown = WindowOf(control)) ShowWindow(shown, visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32Layer::MainWindowExists() const { return window_ != nullptr && IsWindow(window_); }

void Win32Layer::ShowMainWindow() {
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  // The flag is set only after showing, so the WM_SIZE and WM_MOVE sent during ShowWindow are not
  // reported.
  shown_ = true;
}

std::optional<ControlNumber> Win32Layer::FocusedControl() const {
  const ControlRecord* focused = ControlOf(GetFocus());
  if (focused == nullptr) return std::nullopt;
  return focused->number;
}

void Win32Layer::SettleInitialFocus() {
  // The flag is set first, so later activations restore the focus instead of being ignored.
  focusSettled_ = true;
  if (!FocusedControl()) MoveFocus(true);
}

int Win32Layer::RunMessageLoop() { return RunQueue(*this); }

void Win32Layer::PostQuit(int exitCode) { PostQuitMessage(exitCode); }

GbkText Win32Layer::ReadText(ControlNumber control) const {
  HWND edit = WindowOf(control);
  if (edit == nullptr) return {};
  int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int read = GetWindowTextW(edit, text.data(), length + 1);
  // A negative count leaves an empty text.
  text.resize(static_cast<std::size_t>(std::max(read, 0)));
  return GbkFromWide(text);
}

void Win32Layer::WriteText(ControlNumber control, std::string_view gbk) {
  if (HWND edit = WindowOf(control)) ReplaceText(edit, WideFromGbk(gbk));
}

void Win32Layer::ReplaceText(HWND edit, std::wstring_view text) {
  std::wstring terminated(text);
  // Saving the outer value lets a nested replacement, made from a handler during this one, restore
  // the earlier edit box afterwards.
  HWND outer = textBeingReplaced_;
  textBeingReplaced_ = edit;
  // The edit box's EN_CHANGE reaches the main window while the flag is set, and CommandFrom skips
  // it.
  SetWindowTextW(edit, terminated.c_str());
  textBeingReplaced_ = outer;
}

int Win32Layer::ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                               std::string_view gbkTitle) {
  std::wstring message = WideFromGbk(gbkMessage);
  std::wstring title = WideFromGbk(gbkTitle);
  // With no owner, the message box is not tied to the main window; the pressed button's identifier
  // is returned.
  return MessageBoxW(nullptr, message.c_str(), title.c_str(), flags);
}

void Win32Layer::ReleaseResources() {
  // DestroyWindow sends WM_DESTROY, so MainWindowDestroyed runs before the members below are
  // cleared.
  if (MainWindowExists()) DestroyWindow(window_);
  window_ = nullptr;
  controls_.clear();
  rememberedFocus_ = nullptr;
  fonts_.Release();
  banner_.Release();
  OleUninitialize();
}

void Win32Layer::ExitProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

const ControlRecord* Win32Layer::ControlOf(HWND window) const {
  if (window == nullptr) return nullptr;
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [window](const ControlWindow& c) { return c.window == window; });
  return found == controls_.end() ? nullptr : found->record;
}

HWND Win32Layer::WindowOf(ControlNumber control) const {
  auto found = std::find_if(controls_.begin(), controls_.end(), [control](const ControlWindow& c) {
    return c.record->number == control;
  });
  return found == controls_.end() ? nullptr : found->window;
}

std::optional<ControlNumber> Win32Layer::SourceOf(HWND target) const {
  if (layout_ == nullptr || target == nullptr) return std::nullopt;
  // The walk goes up through parents, so a window inside a control that is not itself in controls_
  // resolves to that control. It stops at the first window without WS_CHILD, such as a message
  // box.
  for (HWND w = target; w != nullptr; w = GetParent(w)) {
    if (w == window_) return layout_->window.number;
    if (const ControlRecord* control = ControlOf(w)) return control->number;
    if ((GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return std::nullopt;
}

void Win32Layer::Raise(EventRecord& record) {
  Runtime* runtime = Runtime::Current();
  // Nothing is raised when no run time is current or it has no loaded layout.
  if (runtime == nullptr || runtime->LoadedLayout() == nullptr) return;
  pelorin::RaiseEvent(record);
}

void Win32Layer::Raise(ControlNumber source, std::int32_t event) {
  if (layout_ == nullptr) return;
  EventRecord record = MakeEvent(layout_->window.number, source, event);
  Raise(record);
}

void Win32Layer::FocusControl(HWND control, bool selectAll) {
  SetFocus(control);
  const ControlRecord* record = ControlOf(control);
  // Entering an edit box from the keyboard selects its text, as dialog boxes do.
  if (selectAll && record != nullptr && record->kind == ControlKind::EditBox) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

void Win32Layer::MoveFocus(bool forward) {
  if (layout_ == nullptr) return;
  std::vector<ControlNumber> order = TabOrder(*layout_);
  // When the focus is on no tab stop, NextTabStop gives the first one.
  if (std::optional<ControlNumber> next = NextTabStop(order, FocusedControl(), forward)) {
    FocusControl(WindowOf(*next), true);
  }
}

void Win32Layer::Deactivated() {
  // Only the layer's own controls are remembered; the focus on any other window leaves the old
  // value.
  if (HWND focused = GetFocus(); ControlOf(focused) != nullptr) rememberedFocus_ = focused;
}

void Win32Layer::Activated() {
  // The first activation happens while the window is being shown; the run time settles the
  // initial focus right after it.
  if (!focusSettled_) return;
  // IsWindow guards against a remembered control that has since been destroyed; otherwise the
  // first tab stop gets the focus.
  if (rememberedFocus_ != nullptr && IsWindow(rememberedFocus_)) {
    SetFocus(rememberedFocus_);
  } else {
    MoveFocus(true);
  }
}

void Win32Layer::MainWindowDestroyed() {
  // The source is window number 0 when no layout is loaded; the event is raised before the run
  // time is told that the window is gone.
  Raise(layout_ ? layout_->window.number : 0, event::kDestroying);
  if (Runtime* runtime = Runtime::Current()) runtime->WindowDestroyed();
  // Clearing shown_ stops any later move or resize from being reported.
  shown_ = false;
}

}  // namespace pelorin::win32
