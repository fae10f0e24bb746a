// The window layer on Win32: builds the start window from its layout with native controls (EDIT,
// BUTTON push button and group boxes) and two painted classes (labels, the picture box), runs the
// message loop, and turns window messages into the run time's events.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/event.h"
#include "app/win32/banner_picture.h"
#include "app/win32/fonts.h"
#include "app/window_layer.h"

namespace pelorin::win32 {

class Win32Layer final : public WindowLayer {
 public:
  explicit Win32Layer(HINSTANCE instance);
  ~Win32Layer() override;
  Win32Layer(const Win32Layer&) = delete;
  Win32Layer& operator=(const Win32Layer&) = delete;

  void ProcessPendingMessages() override;
  bool CreateMainWindow(const Layout& layout) override;
  bool CreateControl(const ControlRecord& control) override;
  void PlaceControl(const ControlRecord& control) override;
  void SetControlVisible(ControlNumber control, bool visible) override;
  bool MainWindowExists() const override;
  void ShowMainWindow() override;
  std::optional<ControlNumber> FocusedControl() const override;
  void SettleInitialFocus() override;
  int RunMessageLoop() override;
  void PostQuit(int exitCode) override;
  GbkText ReadText(ControlNumber control) const override;
  void WriteText(ControlNumber control, std::string_view gbk) override;
  int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                     std::string_view gbkTitle) override;
  void ReleaseResources() override;
  [[noreturn]] void ExitProcess(int exitCode) override;

  // What the window procedures, the control subclasses and the message loop use.
  HINSTANCE Instance() const { return instance_; }
  HWND MainWindow() const { return window_; }
  const Layout* LoadedLayout() const { return layout_; }
  Fonts& ControlFonts() { return fonts_; }
  const BannerPicture& Banner() const { return banner_; }

  const ControlRecord* ControlOf(HWND window) const;
  HWND WindowOf(ControlNumber control) const;
  // The source of an input message: the window itself, or the control that owns the target
  // window; none for windows that are not part of the start window (a message box).
  std::optional<ControlNumber> SourceOf(HWND target) const;

  // Raises an event through the run time; nothing happens once the window is no longer loaded.
  void Raise(EventRecord& record);
  void Raise(ControlNumber source, std::int32_t event);

  // Replaces an edit box's text; the change notification that the box sends for it is not
  // reported as a change event (whoever replaces the text raises exactly one).
  void ReplaceText(HWND edit, std::wstring_view text);
  bool IsReplacingText(HWND edit) const { return edit != nullptr && edit == textBeingReplaced_; }

  // Keyboard focus: Tab order, and the control remembered while the window is inactive.
  void MoveFocus(bool forward);
  void Deactivated();
  void Activated();
  // Moves and resizes become events only once the window has been shown; those before belong
  // to loading, whose events the run time raises itself.
  bool ReportsGeometry() const { return shown_; }
  // The window is being destroyed.
  void MainWindowDestroyed();

 private:
  bool RegisterClasses();
  void FocusControl(HWND control, bool selectAll);

  struct ControlWindow {
    const ControlRecord* record;
    HWND window;
  };

  HINSTANCE instance_;
  const Layout* layout_ = nullptr;
  HWND window_ = nullptr;
  std::vector<ControlWindow> controls_;
  Fonts fonts_;
  BannerPicture banner_;
  HICON largeIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND textBeingReplaced_ = nullptr;
  HWND rememberedFocus_ = nullptr;
  bool focusSettled_ = false;
  bool shown_ = false;
  bool classesRegistered_ = false;
};

}  // namespace pelorin::win32
