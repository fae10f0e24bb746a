/*
 * Builds the run time and the free operations on top of it. The constructor checks each layout,
 * resolves every binding by handler name into one flat list per layout, and makes itself the
 * current run time. The free functions at the end reach that run time through Require.
 * LoadStartWindow builds the window through the WindowLayer with events held, then raises the
 * created, moved and resized events and shows the window; RaiseEvent finds the loaded layout's
 * binding and calls its handler. Events are dropped while holdCount_ is above zero. Every failed
 * lookup ends in ReportFatalError, which shows a box, releases the layer and ends the process.
 */
#include "app/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/process_setup.h"
#include "app/runtime_rules.h"

namespace pelorin {
namespace {

// Each new Runtime saves the old value in previous_ and becomes current; its destructor restores
// the old value only if it is still current.
Runtime* currentRuntime = nullptr;
// Set by InstallWindowLayer; InitializeRuntime aborts while it is null.
WindowLayer* installedLayer = nullptr;

bool IsWellFormed(const Layout& layout) {
  std::vector<ControlNumber> numbers{layout.window.number};
  for (const ControlRecord& control : layout.controls) numbers.push_back(control.number);
  // Sorting puts duplicates side by side, and the window's own number takes part: window 1 with
  // controls 2, 3, 1 sorts to 1, 1, 2, 3 and fails.
  std::sort(numbers.begin(), numbers.end());
  if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) return false;
  for (const ControlRecord& control : layout.controls) {
    // Parent 0 marks a control placed directly on the window; any other parent must be a group box
    // in the same layout.
    if (control.parent == 0) continue;
    const ControlRecord* parent = FindControl(layout, control.parent);
    if (parent == nullptr || parent->kind != ControlKind::GroupBox) return false;
  }
  return true;
}

// Linear search where the first entry with the name wins; an unknown name gives a null handler
// that RaiseEvent treats as unbound.
Handler ResolveHandler(std::span<const NamedHandler> handlers, std::string_view name) {
  auto found = std::find_if(handlers.begin(), handlers.end(),
                            [name](const NamedHandler& h) { return h.name == name; });
  return found == handlers.end() ? nullptr : found->handler;
}

// Aborts rather than calling ReportFatalError, because with no run time there is no layer to show
// a box.
Runtime& Require() {
  if (currentRuntime == nullptr) {
    std::fputs("Pelorin: the window run time is not initialised\n", stderr);
    std::abort();
  }
  return *currentRuntime;
}

}  // namespace

Runtime::Runtime(WindowLayer& layer, std::span<const Layout> layouts,
                 std::span<const NamedHandler> handlers, KindHasEvents kindHasEvents)
    : layer_(layer), kindHasEvents_(std::move(kindHasEvents)), previous_(currentRuntime) {
  currentRuntime = this;
  // An empty predicate means every control kind may raise events.
  if (!kindHasEvents_) kindHasEvents_ = [](ControlKind) { return true; };
  for (const Layout& layout : layouts) {
    // ReportFatalError does not return, and this run time is already current, so the box shows
    // through this layer.
    if (!IsWellFormed(layout)) ReportFatalError(GbkFromUtf8("载入窗口模板数据段出错!"), 0);
    // The window's bindings come first, then each control's in layout order; FindBinding takes the
    // first match, so for a repeated source and event the earlier binding wins.
    ResolvedLayout resolved{&layout, {}};
    for (const BindingRecord& binding : layout.window.bindings) {
      resolved.bindings.push_back(
          {layout.window.number, binding.event, ResolveHandler(handlers, binding.handler)});
    }
    for (const ControlRecord& control : layout.controls) {
      for (const BindingRecord& binding : control.bindings) {
        resolved.bindings.push_back(
            {control.number, binding.event, ResolveHandler(handlers, binding.handler)});
      }
    }
    layouts_.push_back(std::move(resolved));
  }
}

Runtime::~Runtime() {
  if (currentRuntime == this) currentRuntime = previous_;
}

Runtime* Runtime::Current() { return currentRuntime; }

const Runtime::ResolvedLayout* Runtime::FindLayout(WindowNumber window) const {
  auto found = std::find_if(layouts_.begin(), layouts_.end(), [window](const ResolvedLayout& l) {
    return l.layout->window.number == window;
  });
  return found == layouts_.end() ? nullptr : &*found;
}

const Runtime::ResolvedBinding* Runtime::FindBinding(const ResolvedLayout& layout,
                                                     ControlNumber source,
                                                     std::int32_t event) const {
  auto found = std::find_if(
      layout.bindings.begin(), layout.bindings.end(),
      [&](const ResolvedBinding& b) { return b.source == source && b.event == event; });
  return found == layout.bindings.end() ? nullptr : &*found;
}

void Runtime::LoadStartWindow(WindowNumber window) {
  const ResolvedLayout* resolved = FindLayout(window);
  const GbkText failure = GbkFromUtf8("载入启动窗口失败");
  if (resolved == nullptr) ReportFatalError(failure, 0);
  const Layout& layout = *resolved->layout;

  // The creation steps are bracketed by a hold, so no handler runs on a half-built window;
  // RaiseEvent returns false while the hold lasts.
  layer_.ProcessPendingMessages();
  HoldEvents();
  if (!layer_.CreateMainWindow(layout)) ReportFatalError(failure, 0);
  // Set only after the main window exists, so a failed creation leaves no layout loaded.
  loaded_ = &layout;
  // Each pass goes over the controls from last to first, and each pass finishes before the next
  // starts: every control is created before any is placed, and placed before any visibility is
  // set.
  for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) {
    if (!layer_.CreateControl(*it)) ReportFatalError(failure, 0);
  }
  for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) {
    layer_.PlaceControl(*it);
  }
  for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) {
    layer_.SetControlVisible(it->number, it->visible);
  }
  layer_.ProcessPendingMessages();
  ReleaseEvents();

  // A handler may destroy the window, which reaches WindowDestroyed, so each later step checks
  // again that the main window still exists.
  EventRecord created = MakeEvent(window, window, event::kCreated);
  RaiseEvent(created);
  if (layer_.MainWindowExists()) {
    EventRecord moved = MakeEvent(window, window, event::kMoved);
    RaiseEvent(moved);
  }
  if (layer_.MainWindowExists()) {
    EventRecord resized = MakeEvent(window, window, event::kResized);
    RaiseEvent(resized);
  }
  if (layer_.MainWindowExists() && layout.window.visible) {
    layer_.ShowMainWindow();
    if (std::optional<ControlNumber> focused = layer_.FocusedControl()) {
      EventRecord gotFocus = MakeEvent(window, *focused, event::kGotFocus);
      RaiseEvent(gotFocus);
    }
  }
  if (layer_.MainWindowExists()) layer_.SettleInitialFocus();
}

void Runtime::RunMessageLoop() {
  loopRunning_ = true;
  // When nothing is loaded the loop is skipped and quitCode_ keeps its earlier value, 0 unless a
  // loop ran before.
  if (loaded_ == nullptr || !layer_.MainWindowExists()) return;
  quitCode_ = layer_.RunMessageLoop();
}

bool Runtime::RaiseEvent(EventRecord& record) {
  // While events are held, every event reports "not handled" without any check.
  if (holdCount_ != 0) return false;
  const ResolvedLayout* resolved = FindLayout(record.window);
  // Only an event from the loaded layout's window is accepted; anything else is fatal.
  if (resolved == nullptr || resolved->layout != loaded_) {
    ReportFatalError(GbkFromUtf8("未找到引发事件的窗口"), 0);
  }
  // A control number equal to the window number marks the window's own event, so no control lookup
  // is needed.
  if (record.control != record.window) {
    const ControlRecord* control = FindControl(*loaded_, record.control);
    if (control == nullptr) ReportFatalError(GbkFromUtf8("未找到引发事件的窗口组件"), 0);
    if (!kindHasEvents_(control->kind)) {
      ReportFatalError(GbkFromUtf8("引发事件的窗口组件无效"), 0);
    }
  }
  const ResolvedBinding* binding = FindBinding(*resolved, record.control, record.event);
  if (binding == nullptr || binding->handler == nullptr) return false;

  // A handler may cause events of its own (a text write raises a change event); the outer
  // source is current again once the inner handler returns.
  std::optional<EventSource> outer = currentSource_;
  currentSource_ = EventSource{record.window, record.control};
  // The count is clamped to the record's argument storage: an argumentCount of 5 with room for 3
  // passes 3 arguments.
  std::size_t count = std::min<std::size_t>(record.argumentCount, record.arguments.size());
  HandlerResult result = binding->handler(std::span(record.arguments.data(), count));
  currentSource_ = outer;
  // When the handler gives no value, hasResult becomes false and result keeps whatever it held.
  record.hasResult = result.has_value();
  if (result) record.result = *result;
  return true;
}

void Runtime::ReportFatalError(std::string_view gbkMessage, std::int32_t code) {
  HoldEvents();
  layer_.ShowMessageBox(FatalErrorText(gbkMessage, code), kMbOk | kMbIconError,
                        GbkFromUtf8("错误"));
  // Clearing the routine first means EndProcessing below does not call the exit routine after a
  // fatal error.
  exitRoutine_ = nullptr;
  EndProcessing(-1);
  layer_.ExitProcess(-1);
  std::abort();  // a window layer's ExitProcess does not come back
}

int Runtime::EndProcessing(int exitCode) {
  // EndProcessing never releases this hold, so after it every RaiseEvent returns false.
  HoldEvents();
  if (ExitRoutine routine = exitRoutine_) {
    // Cleared before the call, so a second EndProcessing, including one made from the routine
    // itself, does not run it again.
    exitRoutine_ = nullptr;
    routine();
  }
  layer_.ReleaseResources();
  loaded_ = nullptr;
  return exitCode;
}

void Runtime::WindowDestroyed() {
  loaded_ = nullptr;
  // A quit is posted only once the loop has started; before that, the cleared loaded_ is enough to
  // keep RunMessageLoop from entering.
  if (loopRunning_) layer_.PostQuit(0);
}

const Layout& Runtime::RequireAccessibleWindow(WindowNumber window) {
  const ResolvedLayout* resolved = FindLayout(window);
  // Both conditions must hold: the layout is the loaded one, and the layer still has its main
  // window.
  if (resolved == nullptr || resolved->layout != loaded_) {
    ReportFatalError(GbkFromUtf8("未载入欲访问窗口组件所在的窗口"), 0);
  }
  if (!layer_.MainWindowExists()) ReportFatalError(GbkFromUtf8("指定窗口尚未载入"), 0);
  return *loaded_;
}

MaybeText Runtime::ReadControlText(WindowNumber window, ControlNumber control,
                                   std::int32_t property, std::int32_t /*element*/) {
  const Layout& layout = RequireAccessibleWindow(window);
  const ControlRecord* record = FindControl(layout, control);
  if (record == nullptr) ReportFatalError(GbkFromUtf8("指定窗口尚未载入"), 0);
  // Only an edit box's text property is read; any other control or property gives none.
  if (record->kind != ControlKind::EditBox || property != kTextProperty) return std::nullopt;
  GbkText text = layer_.ReadText(control);
  // Empty text also comes back as none, so callers cannot tell empty text from no text.
  if (text.empty()) return std::nullopt;
  return text;
}

void Runtime::WriteControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                               std::int32_t /*element*/, const MaybeText& text) {
  const Layout& layout = RequireAccessibleWindow(window);
  const ControlRecord* record = FindControl(layout, control);
  if (record == nullptr) ReportFatalError(GbkFromUtf8("指定窗口尚未载入"), 0);
  if (record->kind != ControlKind::EditBox || property != kTextProperty) return;
  // None is written as empty text, and a string_view built from c_str ends at the first NUL byte,
  // so text after an embedded NUL is not written.
  layer_.WriteText(control, text ? std::string_view(text->c_str()) : std::string_view());
  // The change event is raised after every write, even when the text did not change; RaiseEvent
  // then decides whether a handler runs.
  EventRecord changed = MakeEvent(window, control, event::kTextChanged);
  RaiseEvent(changed);
}

int Runtime::ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                            std::optional<std::string_view> gbkTitle) {
  GbkText title = gbkTitle ? GbkText(*gbkTitle) : GbkFromUtf8("信息：");
  // The caller's flags go through MessageBoxStyle, and the layer's answer goes through
  // ButtonCodeFromId to become one of the button codes.
  return ButtonCodeFromId(layer_.ShowMessageBox(gbkMessage, MessageBoxStyle(flags), title));
}

// The operations the program calls.

void InstallWindowLayer(WindowLayer& layer) { installedLayer = &layer; }

void InitializeRuntime(std::span<const NamedHandler> handlers) {
  // The run time lives in this static until the process ends; a second call builds a new one,
  // which becomes current.
  static std::unique_ptr<Runtime> programRuntime;
  if (installedLayer == nullptr) {
    std::fputs("Pelorin: no window layer is installed\n", stderr);
    std::abort();
  }
  // The working directory is set before the layouts are read and the run time is built.
  SetCurrentDirectoryToProgramFolder();
  programRuntime = std::make_unique<Runtime>(*installedLayer, AllLayouts(), handlers);
}

void RegisterExitRoutine(ExitRoutine routine) { Require().RegisterExitRoutine(routine); }
void LoadStartWindow(WindowNumber window) { Require().LoadStartWindow(window); }
void RunMessageLoop() { Require().RunMessageLoop(); }
bool RaiseEvent(EventRecord& record) { return Require().RaiseEvent(record); }
int EndProcessing(int exitCode) { return Require().EndProcessing(exitCode); }

void ReportFatalError(std::string_view gbkMessage, std::int32_t code) {
  // With a run time the member call never returns, so the lines below run only when there is none.
  if (currentRuntime != nullptr) currentRuntime->ReportFatalError(gbkMessage, code);
  // Used on its own (a test of the conversions, a fuzzer) the library has no window to show.
  GbkText text = FatalErrorText(gbkMessage, code);
  // The GBK bytes are written as they are, with no newline added.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::exit(-1);
}

MaybeText ReadControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                          std::int32_t element) {
  return Require().ReadControlText(window, control, property, element);
}

void WriteControlText(WindowNumber window, ControlNumber control, std::int32_t property,
                      std::int32_t element, const MaybeText& text) {
  Require().WriteControlText(window, control, property, element, text);
}

int ShowMessageBox(std::string_view gbkMessage, std::uint32_t flags,
                   std::optional<std::string_view> gbkTitle) {
  return Require().ShowMessageBox(gbkMessage, flags, gbkTitle);
}

}  // namespace pelorin
