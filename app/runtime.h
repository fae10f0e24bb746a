// The window run time: loads the start window from its layout, delivers events to the handlers
// that the layout binds, runs the message loop, ends the program in order, and reports the
// failures it cannot get past. It owns no widget: a WindowLayer does the toolkit's part.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/event.h"
#include "app/layout.h"
#include "app/text.h"
#include "app/window_layer.h"

namespace pelorin {

using ExitRoutine = void (*)();

struct EventSource {
  WindowNumber window;
  ControlNumber control;
  friend bool operator==(const EventSource&, const EventSource&) = default;
};

class Runtime {
 public:
  using KindHasEvents = std::function<bool(ControlKind)>;

  // Reads the layouts and resolves every binding against the handler table; a binding whose
  // handler is not in the table resolves to none. A layout that is not well formed (a duplicate
  // control number, a parent that does not exist) is fatal.
  Runtime(WindowLayer& layer, std::span<const Layout> layouts,
          std::span<const NamedHandler> handlers, KindHasEvents kindHasEvents = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The run time that the free operations below use; constructing one makes it current.
  static Runtime* Current();

  void RegisterExitRoutine(ExitRoutine routine) { exitRoutine_ = routine; }
  void LoadStartWindow(WindowNumber window);
  void RunMessageLoop();
  bool RaiseEvent(EventRecord& record);
  [[noreturn]] void ReportFatalError(std::string_view gbkMessage, std::int32_t code);
  // End processing: holds events, calls the exit routine once, releases the layer. Returns the
  // exit code it was given.
  int EndProcessing(int exitCode);

  MaybeText ReadControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                            std::int32_t element);
  void WriteControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                        std::int32_t element, const MaybeText& text);
  int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                     std::optional<std::string_view> gbkTitle);

  // Called by the window layer when the window has been destroyed.
  void WindowDestroyed();

  // The exit code carried by the quit request that ended the message loop.
  int QuitCode() const { return quitCode_; }

  const Layout* LoadedLayout() const { return loaded_; }
  int EventHoldCount() const { return holdCount_; }
  bool LoopRunning() const { return loopRunning_; }
  bool HasExitRoutine() const { return exitRoutine_ != nullptr; }
  std::optional<EventSource> CurrentEventSource() const { return currentSource_; }
  WindowLayer& Layer() { return layer_; }

 private:
  struct ResolvedBinding {
    ControlNumber source;  // the window number for the window's own events
    std::int32_t event;
    Handler handler;  // null: stored without a handler
  };
  struct ResolvedLayout {
    const Layout* layout;
    std::vector<ResolvedBinding> bindings;
  };

  const ResolvedLayout* FindLayout(WindowNumber window) const;
  const ResolvedBinding* FindBinding(const ResolvedLayout& layout, ControlNumber source,
                                     std::int32_t event) const;
  void HoldEvents() { ++holdCount_; }
  void ReleaseEvents() {
    if (holdCount_ > 0) --holdCount_;
  }
  const Layout& RequireAccessibleWindow(WindowNumber window);

  WindowLayer& layer_;
  KindHasEvents kindHasEvents_;
  std::vector<ResolvedLayout> layouts_;
  const Layout* loaded_ = nullptr;
  int holdCount_ = 0;
  bool loopRunning_ = false;
  ExitRoutine exitRoutine_ = nullptr;
  std::optional<EventSource> currentSource_;
  int quitCode_ = 0;
  Runtime* previous_ = nullptr;
};

// The property number of an edit box's text, and the element index that asks for the whole value.
inline constexpr std::int32_t kTextProperty = 8;
inline constexpr std::int32_t kWholeValue = -1;

// The window layer that InitializeRuntime builds on; the platform entry installs it first.
void InstallWindowLayer(WindowLayer& layer);

// The operations that the program calls; each works on the current run time.
// InitializeRuntime builds the run time over the installed layer, with the program's handlers
// that layouts name.
void InitializeRuntime(std::span<const NamedHandler> handlers);
void RegisterExitRoutine(ExitRoutine routine);
void LoadStartWindow(WindowNumber window);
void RunMessageLoop();
bool RaiseEvent(EventRecord& record);
// Shows the fatal error box and ends the process with exit code -1. Without a run time (a
// library used on its own) the text goes to standard error instead.
[[noreturn]] void ReportFatalError(std::string_view gbkMessage, std::int32_t code);
int EndProcessing(int exitCode);

MaybeText ReadControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                          std::int32_t element);
void WriteControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                      std::int32_t element, const MaybeText& text);
// A text handed out ends its life here (or when its owner goes out of scope).
inline void ReleaseText(MaybeText&& text) { MaybeText released = std::move(text); }
// Byte-wise unsigned comparison up to the first NUL; none counts as "". Gives -1, 0 or +1.
int CompareText(const MaybeText& a, const MaybeText& b);
// Flags are Windows message-box style bits; the title defaults to "信息：". Gives the button code
// (OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6).
int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                   std::optional<std::string_view> gbkTitle = std::nullopt);

}  // namespace pelorin
