// A window layer without windows: it records what the run time asks of it, holds edit box texts
// in a map, answers message boxes from a script, and turns the end of the process into an
// exception that tests can catch.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "app/window_layer.h"

namespace pelorin::testing {

struct ProcessExit {
  int code;
};

struct ShownMessageBox {
  GbkText message;
  std::uint32_t flags;
  GbkText title;
};

class FakeWindowLayer : public WindowLayer {
 public:
  // Every call, in order, e.g. "CreateControl 0x16010004".
  std::vector<std::string> calls;
  std::map<ControlNumber, GbkText> texts;
  mutable std::vector<ControlNumber> reads;
  std::vector<ShownMessageBox> messageBoxes;
  std::deque<int> messageBoxAnswers;  // Windows button ids; IDOK when empty
  bool windowExists = false;
  std::optional<ControlNumber> failControl;
  std::optional<ControlNumber> focused;
  std::optional<int> postedQuit;
  // Runs inside RunMessageLoop, standing for what the user does while the window is up.
  std::function<void()> whileLooping;
  // Runs when the created event's handlers have had their turn, i.e. at the first ShowMainWindow.
  std::function<void()> onShow;

  void ProcessPendingMessages() override { calls.push_back("ProcessPendingMessages"); }
  bool CreateMainWindow(const Layout&) override {
    calls.push_back("CreateMainWindow");
    windowExists = true;
    return true;
  }
  bool CreateControl(const ControlRecord& control) override {
    calls.push_back("CreateControl " + Hex(control.number));
    return control.number != failControl;
  }
  void PlaceControl(const ControlRecord& control) override {
    calls.push_back("PlaceControl " + Hex(control.number));
  }
  void SetControlVisible(ControlNumber control, bool visible) override {
    calls.push_back((visible ? "Show " : "Hide ") + Hex(control));
  }
  bool MainWindowExists() const override { return windowExists; }
  void ShowMainWindow() override {
    calls.push_back("ShowMainWindow");
    if (onShow) onShow();
  }
  std::optional<ControlNumber> FocusedControl() const override { return focused; }
  void SettleInitialFocus() override { calls.push_back("SettleInitialFocus"); }
  int RunMessageLoop() override {
    calls.push_back("RunMessageLoop");
    if (whileLooping) whileLooping();
    return postedQuit.value_or(0);
  }
  void PostQuit(int exitCode) override {
    calls.push_back("PostQuit " + std::to_string(exitCode));
    postedQuit = exitCode;
  }
  GbkText ReadText(ControlNumber control) const override {
    reads.push_back(control);
    auto found = texts.find(control);
    return found == texts.end() ? GbkText() : found->second;
  }
  void WriteText(ControlNumber control, std::string_view gbk) override {
    calls.push_back("WriteText " + Hex(control) + " " + std::string(gbk));
    texts[control] = GbkText(gbk);
  }
  int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                     std::string_view gbkTitle) override {
    calls.push_back("ShowMessageBox");
    messageBoxes.push_back({GbkText(gbkMessage), flags, GbkText(gbkTitle)});
    if (messageBoxAnswers.empty()) return 1;
    int answer = messageBoxAnswers.front();
    messageBoxAnswers.pop_front();
    return answer;
  }
  void ReleaseResources() override {
    calls.push_back("ReleaseResources");
    windowExists = false;
  }
  [[noreturn]] void ExitProcess(int exitCode) override {
    calls.push_back("ExitProcess " + std::to_string(exitCode));
    throw ProcessExit{exitCode};
  }

  static std::string Hex(std::uint32_t number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", number);
    return buffer;
  }
};

}  // namespace pelorin::testing
