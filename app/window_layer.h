// The one interface a toolkit implements. The run time drives it; it calls back into the run time
// (RaiseEvent and the notifications of class Runtime) for everything the user does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/layout.h"
#include "app/text.h"

namespace pelorin {

class WindowLayer {
 public:
  virtual ~WindowLayer() = default;

  // Handles the messages already waiting, without blocking.
  virtual void ProcessPendingMessages() = 0;

  // Creates the window hidden, centred on the primary screen, with its outer size. False when it
  // cannot be created.
  virtual bool CreateMainWindow(const Layout& layout) = 0;
  // Creates one control hidden (disabled if so marked). False when it cannot be created.
  virtual bool CreateControl(const ControlRecord& control) = 0;
  // Puts a created control into its container and its stacking order.
  virtual void PlaceControl(const ControlRecord& control) = 0;
  virtual void SetControlVisible(ControlNumber control, bool visible) = 0;

  virtual bool MainWindowExists() const = 0;
  // Shows the window in its normal state and activates it.
  virtual void ShowMainWindow() = 0;
  virtual std::optional<ControlNumber> FocusedControl() const = 0;
  // Gives the keyboard focus to the first tab stop if no control holds it.
  virtual void SettleInitialFocus() = 0;

  // Dispatches messages until a quit request is taken; returns its exit code.
  virtual int RunMessageLoop() = 0;
  virtual void PostQuit(int exitCode) = 0;

  // Whole text of an edit box, GBK; "" when empty.
  virtual GbkText ReadText(ControlNumber control) const = 0;
  // Replaces the whole text, ignoring the typing limit and read-only setting. Raises no event.
  virtual void WriteText(ControlNumber control, std::string_view gbk) = 0;

  // Windows message-box style bits in, Windows button id (IDOK 1 ...) out. No owner window.
  virtual int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                             std::string_view gbkTitle) = 0;

  // Destroys the window if it still exists and frees what the layer holds.
  virtual void ReleaseResources() = 0;
  // Ends the process at once.
  [[noreturn]] virtual void ExitProcess(int exitCode) = 0;
};

}  // namespace pelorin
