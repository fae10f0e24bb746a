// The window layer on Qt 6 Widgets.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "app/qt/input_event_filter.h"
#include "app/qt/main_window.h"
#include "app/window_layer.h"

namespace pelorin::qt {

// The WindowLayer on Qt Widgets; the run time reaches the toolkit only through these overrides.
class QtWindowLayer : public WindowLayer {
 public:
  QtWindowLayer();
  ~QtWindowLayer() override;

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
  // Marked noreturn, so Runtime::ReportFatalError relies on this call never coming back.
  [[noreturn]] void ExitProcess(int exitCode) override;

  // For the window tests.
  MainWindow* Window() const { return window_; }
  QWidget* Control(ControlNumber control) const;

 private:
  void RaiseControlEvent(ControlNumber control, std::int32_t number);
  void CloseWindow();

  const Layout* layout_ = nullptr;
  // A QPointer turns null when the MainWindow it points to is deleted, so Window() can return null
  // after the window is destroyed.
  QPointer<MainWindow> window_;
  // Each entry is keyed by the layout's control number, and an entry turns null on its own once
  // its widget is deleted.
  std::map<ControlNumber, QPointer<QWidget>> controls_;
  // Owned here, so the filter is destroyed together with the layer.
  std::unique_ptr<InputEventFilter> inputFilter_;
};

}  // namespace pelorin::qt
