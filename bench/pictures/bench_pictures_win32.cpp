// Measurements of the Windows picture browser on a large archive (run under Wine by
// tools/measure_pictures_win32.sh); a benchmark, not a test. The same modes as the Qt one:
//   bench_pictures_win32 first-screen ARCHIVE SINCE_NS   time from SINCE_NS (Unix wall clock in
//                                                        nanoseconds, taken just before the
//                                                        process started) until the start of the
//                                                        first paint of the grid that draws every
//                                                        cell on screen with its thumbnail (its
//                                                        end, when that paint waited for them)
//   bench_pictures_win32 decode ARCHIVE COUNT SINCE_NS   the same thumbnails decoded alone, one
//                                                        after another on one thread
//   bench_pictures_win32 scroll ARCHIVE                  scrolls a page every 16 ms from the
//                                                        first slot to the last; reports the
//                                                        longest message handled on the window's
//                                                        thread and the longest gap between paints
//   bench_pictures_win32 empty [SINCE_NS]                an empty window of the browser's size:
//                                                        shown for two seconds (the memory
//                                                        yardstick), or timed to its first paint
// Each prints one line of "name value" pairs.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/win32/window_class.h"
#include "bench/pictures/bench_support.h"
#include "browser/win32/pictures_window.h"

namespace {

using pelorin::win32::pictures::PicturesWindow;

// Nanoseconds since 1970 by the system clock, comparable with the shell's `date +%s%N` (under
// Wine the system clock is the host's).
std::int64_t NowNs() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const std::int64_t ticks =
      (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
  return (ticks - kTicksFrom1601To1970) * 100;
}

double MillisecondsSince(std::int64_t since_ns) { return (NowNs() - since_ns) / 1e6; }

class NoSettings : public pelorin::browser::SettingsStore {
 public:
  std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
  void Write(std::string_view, std::string_view) override {}
};

// The browser's message loop, with a look at every message before it is handled and a stop
// once `done` says so. Returns how long the longest message took to handle, in nanoseconds.
std::int64_t RunLoop(PicturesWindow& window, const std::function<void(const MSG&)>& before,
                     const std::function<bool()>& done) {
  std::int64_t longest_ns = 0;
  MSG message;
  while (!done() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    before(message);
    const std::int64_t start = NowNs();
    if (!window.PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    longest_ns = std::max(longest_ns, NowNs() - start);
  }
  return longest_ns;
}

bool IsGridPaint(const MSG& message, PicturesWindow& window) {
  return message.message == WM_PAINT && message.hwnd == window.grid_handle();
}

int FirstScreen(HINSTANCE instance, const std::wstring& archive, std::int64_t since_ns) {
  NoSettings settings;
  PicturesWindow window(instance, settings);
  if (!window.Start(std::filesystem::path(archive), SW_SHOWNORMAL)) return 1;
  const double started_ms = MillisecondsSince(since_ns);
  double drawn_ms = 0;
  // A grid paint that began with the thumbnails on screen counts from its start; one that began
  // without them but waited for them (the first paint may) counts from its end, wait included.
  bool grid_paint_dispatched = false;
  RunLoop(
      window,
      [&](const MSG& message) {
        grid_paint_dispatched = IsGridPaint(message, window);
        if (grid_paint_dispatched && pelorin::bench::VisibleCellsDecoded(window.model())) {
          drawn_ms = MillisecondsSince(since_ns);
        }
      },
      [&] {  // just after each message was handled
        if (drawn_ms == 0 && grid_paint_dispatched &&
            pelorin::bench::VisibleCellsDecoded(window.model())) {
          drawn_ms = MillisecondsSince(since_ns);
        }
        return drawn_ms != 0;
      });
  const auto visible = window.model().visible_range();
  std::printf("started_ms %.1f first_screen_ms %.1f cells %lld first %lld end %lld\n", started_ms,
              drawn_ms, static_cast<long long>(visible.size()),
              static_cast<long long>(visible.first), static_cast<long long>(visible.end));
  return 0;
}

int DecodeAlone(const std::wstring& archive, std::int64_t count, std::int64_t since_ns) {
  const std::int64_t start = NowNs();
  const std::size_t bytes = pelorin::bench::DecodeThumbnailsAlone(archive, count);
  std::printf("decode_alone_ms %.1f decode_only_ms %.1f cells %lld bytes %zu\n",
              MillisecondsSince(since_ns), (NowNs() - start) / 1e6, static_cast<long long>(count),
              bytes);
  return 0;
}

int Scroll(HINSTANCE instance, const std::wstring& archive) {
  NoSettings settings;
  PicturesWindow window(instance, settings);
  if (!window.Start(std::filesystem::path(archive), SW_SHOWNORMAL)) return 1;
  const HWND grid = window.grid_handle();
  const auto at_bottom = [grid] {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(grid, SB_VERT, &info);
    return info.nPos + static_cast<int>(info.nPage) > info.nMax;
  };
  // First the first screen, untimed.
  bool ready = false;
  RunLoop(
      window,
      [&](const MSG& message) {
        ready = ready || (IsGridPaint(message, window) &&
                          pelorin::bench::VisibleCellsDecoded(window.model()));
      },
      [&] { return ready; });

  // Then a page every 16 ms to the end, and the last screen's thumbnails.
  enum class Phase { Scrolling, LastScreen, Done } phase = Phase::Scrolling;
  const UINT_PTR step = SetTimer(nullptr, 0, 16, nullptr);
  std::int64_t last_paint = 0, longest_gap = 0;
  int frames = 0, pages = 0;
  const std::int64_t scroll_start = NowNs();
  const std::int64_t longest_ns = RunLoop(
      window,
      [&](const MSG& message) {
        if (IsGridPaint(message, window)) {
          const std::int64_t now = NowNs();
          if (last_paint != 0) longest_gap = std::max(longest_gap, now - last_paint);
          last_paint = now;
          ++frames;
          if (phase == Phase::LastScreen && pelorin::bench::VisibleCellsDecoded(window.model())) {
            phase = Phase::Done;
          }
        }
        if (message.message != WM_TIMER || message.hwnd != nullptr || message.wParam != step) {
          return;
        }
        if (phase == Phase::Scrolling && !at_bottom()) {
          SendMessageW(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
          ++pages;
        } else if (pelorin::bench::VisibleCellsDecoded(window.model()) &&
                   !GetUpdateRect(grid, nullptr, FALSE)) {
          phase = Phase::Done;  // the last screen is drawn whole
        } else {
          phase = Phase::LastScreen;
        }
      },
      [&] { return phase == Phase::Done; });
  KillTimer(nullptr, step);
  std::printf(
      "scroll_ms %.0f pages %d frames %d longest_event_ms %.1f longest_frame_gap_ms %.1f "
      "slots %lld cache_bytes %zu cache_bound %zu\n",
      (NowNs() - scroll_start) / 1e6, pages, frames, longest_ns / 1e6, longest_gap / 1e6,
      static_cast<long long>(window.model().slot_count()), window.model().cache().bytes_used(),
      window.model().cache().byte_bound());
  return 0;
}

LRESULT CALLBACK EmptyProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

// An empty top-level window of the browser's first size, with the same class background.
int Empty(HINSTANCE instance, std::optional<std::int64_t> since_ns) {
  WNDCLASSEXW type = pelorin::win32::WindowClass(instance, EmptyProcedure, L"PelorinBenchEmpty");
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  pelorin::win32::RegisterWindowClass(type);
  // The browser's first size: 1100 x 760, or less on a small screen.
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = std::min<int>(1100, (work.right - work.left) * 19 / 20);
  const int height = std::min<int>(760, (work.bottom - work.top) * 19 / 20);
  const HWND window =
      CreateWindowExW(0, type.lpszClassName, L"empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  double first_paint_ms = 0;
  if (since_ns) {
    UpdateWindow(window);  // the first paint, as the browser makes it
    first_paint_ms = MillisecondsSince(*since_ns);
  } else {
    SetTimer(window, 1, 2000, nullptr);
  }
  MSG message;
  while (since_ns == std::nullopt && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  DestroyWindow(window);
  std::printf("empty_window 1 first_paint_ms %.1f\n", first_paint_ms);
  return 0;
}

}  // namespace

// A console program, so that its figures reach standard output; the window is the program's.
int wmain(int count, wchar_t** arguments) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // As the program starts: OLE for its shell dialogs, the common controls.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring mode = count > 1 ? arguments[1] : L"";
  int code = 2;
  if (mode == L"first-screen" && count == 4) {
    code = FirstScreen(instance, arguments[2], std::stoll(arguments[3]));
  } else if (mode == L"decode" && count == 5) {
    code = DecodeAlone(arguments[2], std::stoll(arguments[3]), std::stoll(arguments[4]));
  } else if (mode == L"scroll" && count == 3) {
    code = Scroll(instance, arguments[2]);
  } else if (mode == L"empty" && (count == 2 || count == 3)) {
    code = Empty(instance,
                 count == 3 ? std::optional<std::int64_t>(std::stoll(arguments[2])) : std::nullopt);
  } else {
    std::fprintf(stderr,
                 "usage: bench_pictures_win32 first-screen ARCHIVE SINCE_NS | decode ARCHIVE "
                 "COUNT SINCE_NS | scroll ARCHIVE | empty [SINCE_NS]\n");
  }
  std::fflush(stdout);
  OleUninitialize();
  return code;
}
