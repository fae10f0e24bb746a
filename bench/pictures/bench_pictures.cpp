// Measurements of the Linux picture browser on a large archive; a benchmark, not a test.
// Usage:
//   bench_pictures first-screen ARCHIVE SINCE_NS   time from SINCE_NS (wall clock, taken just
//                                                  before the process started) until the grid
//                                                  begins to draw the first screen with every
//                                                  thumbnail, and until that frame is over
//   bench_pictures decode ARCHIVE COUNT SINCE_NS   the same thumbnails decoded alone, one after
//                                                  another on one thread, from process start
//   bench_pictures scroll ARCHIVE                  scrolls a page every 16 ms from the first slot
//                                                  to the last; reports the longest UI-thread
//                                                  event and the longest gap between frames
//   bench_pictures empty                           an empty main window of the same size, shown
//                                                  for two seconds (the memory yardstick)
//   bench_pictures empty SINCE_NS                  the same window, ended at its first frame: the
//                                                  time from SINCE_NS until that frame began
// Each prints one line of "name value" pairs.
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "bench/pictures/bench_support.h"
#include "browser/qt/heap_setup.h"
#include "browser/qt/pictures_window.h"
#include "browser/qt/qt_convert.h"

namespace {

using pelorin::browser::qt::PicturesWindow;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Processor time this thread has used: wall time less the time other processes took the core.
std::int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double MillisecondsSince(std::int64_t since_ns) { return (NowNs() - since_ns) / 1e6; }

// The longest time one event took to handle on the UI thread (events handled inside another
// count as part of it).
class TimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    QElapsedTimer timer;
    timer.start();
    const std::int64_t cpu_start = ThreadCpuNs();
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    if (measuring) {
      const qint64 ns = timer.nsecsElapsed();
      longest_cpu_ns = std::max<qint64>(longest_cpu_ns, ThreadCpuNs() - cpu_start);
      if (ns > longest_ns) {
        longest_ns = ns;
        longest_type = event->type();
        longest_receiver = receiver->metaObject()->className();
      }
    }
    return handled;
  }
  bool measuring = false;
  qint64 longest_ns = 0;
  int longest_type = 0;
  qint64 longest_cpu_ns = 0;  // the most processor time one event took on the UI thread
  std::string longest_receiver;

 private:
  int depth_ = 0;
};

class NoSettings : public pelorin::browser::SettingsStore {
 public:
  std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
  void Write(std::string_view, std::string_view) override {}
};

// Notes when the first paint of the grid whose visible cells are all decoded begins to draw
// them (after any wait of the grid's for their thumbnails): that paint draws every one. Then
// calls `then` once that frame is over.
class FirstFullPaint : public QObject {
 public:
  FirstFullPaint(PicturesWindow& window, std::function<void()> then)
      : window_(window), then_(std::move(then)) {
    connect(window_.grid(), &pelorin::browser::qt::ThumbnailGridView::cellsPainting, this, [this] {
      if (!done_ && pelorin::bench::VisibleCellsDecoded(window_.model())) {
        done_ = true;
        painting_ns = NowNs();
        QTimer::singleShot(0, this, then_);
      }
    });
  }
  std::int64_t painting_ns = 0;

 private:
  PicturesWindow& window_;
  std::function<void()> then_;
  bool done_ = false;
};

int FirstScreen(int argc, char* argv[], const char* archive, std::int64_t since_ns) {
  const double main_ms = MillisecondsSince(since_ns);
  QApplication application(argc, argv);
  const double application_ms = MillisecondsSince(since_ns);
  NoSettings settings;
  PicturesWindow window(settings);
  const double window_ms = MillisecondsSince(since_ns);
  double frame_over_ms = 0;
  FirstFullPaint watch(window, [&] {
    frame_over_ms = MillisecondsSince(since_ns);
    QApplication::quit();
  });
  window.Start(pelorin::browser::qt::PathOf(archive));
  const double started_ms = MillisecondsSince(since_ns);
  QApplication::exec();
  const auto visible = window.model().visible_range();
  std::printf("main_ms %.1f application_ms %.1f window_ms %.1f started_ms %.1f ", main_ms,
              application_ms, window_ms, started_ms);
  // The first screen: when the grid began to draw it. Earlier rounds took the figure once that
  // frame was over (the next turn of the event loop), which is printed beside it.
  std::printf("first_screen_ms %.1f frame_over_ms %.1f cells %lld first %lld end %lld\n",
              (watch.painting_ns - since_ns) / 1e6, frame_over_ms,
              static_cast<long long>(visible.size()), static_cast<long long>(visible.first),
              static_cast<long long>(visible.end));
  return 0;
}

int DecodeAlone(const char* archive_file, std::int64_t count, std::int64_t since_ns) {
  const std::int64_t start = NowNs();
  const std::size_t bytes = pelorin::bench::DecodeThumbnailsAlone(archive_file, count);
  std::printf("decode_alone_ms %.1f decode_only_ms %.1f cells %lld bytes %zu\n",
              MillisecondsSince(since_ns), (NowNs() - start) / 1e6, static_cast<long long>(count),
              bytes);
  return 0;
}

int Scroll(int argc, char* argv[], const char* archive) {
  TimingApplication application(argc, argv);
  NoSettings settings;
  PicturesWindow window(settings);
  QScrollBar* bar = window.grid()->verticalScrollBar();
  QTimer step;
  QElapsedTimer since_paint;
  qint64 longest_gap_ns = 0;
  int frames = 0;
  struct PaintClock : QObject {
    std::function<void()> on_paint;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) on_paint();
      return false;
    }
  } paints;
  paints.on_paint = [&] {
    if (!application.measuring) return;
    if (since_paint.isValid())
      longest_gap_ns = std::max(longest_gap_ns, since_paint.nsecsElapsed());
    since_paint.restart();
    ++frames;
  };
  window.grid()->viewport()->installEventFilter(&paints);
  QElapsedTimer scrolling;
  FirstFullPaint first(window, [&] {
    application.measuring = true;
    scrolling.start();
    step.start(16);
  });
  QObject::connect(&step, &QTimer::timeout, [&] {
    if (bar->value() >= bar->maximum()) {
      step.stop();
      // The last screen: wait for its thumbnails, then stop.
      auto* last = new QTimer(&window);
      QObject::connect(last, &QTimer::timeout, [&] {
        if (pelorin::bench::VisibleCellsDecoded(window.model())) QApplication::quit();
      });
      last->start(5);
      return;
    }
    bar->setValue(bar->value() + bar->pageStep());
  });
  window.Start(pelorin::browser::qt::PathOf(archive));
  QApplication::exec();
  std::printf(
      "scroll_ms %.0f pages %d frames %d longest_event_ms %.1f longest_event_type %d "
      "longest_event_receiver %s longest_event_cpu_ms %.1f longest_frame_gap_ms %.1f slots %lld "
      "cache_bytes %zu "
      "cache_bound %zu\n",
      scrolling.nsecsElapsed() / 1e6, bar->maximum() / std::max(1, bar->pageStep()), frames,
      application.longest_ns / 1e6, application.longest_type, application.longest_receiver.c_str(),
      application.longest_cpu_ns / 1e6, longest_gap_ns / 1e6,
      static_cast<long long>(window.model().slot_count()), window.model().cache().bytes_used(),
      window.model().cache().byte_bound());
  return 0;
}

// The yardstick: an empty main window of the browser's size. With SINCE_NS it also reports when
// its first frame began to be drawn, the toolkit's own share of any window's first screen.
int Empty(int argc, char* argv[], std::optional<std::int64_t> since_ns) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.resize(1100, 720);
  double first_paint_ms = 0;
  struct FirstPaint : QObject {
    std::function<void()> on_paint;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && on_paint) std::exchange(on_paint, nullptr)();
      return false;
    }
  } first_paint;
  if (since_ns) {
    first_paint.on_paint = [&] {
      first_paint_ms = MillisecondsSince(*since_ns);
      QTimer::singleShot(0, &application, &QApplication::quit);
    };
    window.installEventFilter(&first_paint);
  } else {
    QTimer::singleShot(2000, &application, &QApplication::quit);
  }
  window.show();
  QApplication::exec();
  std::printf("empty_window 1 first_paint_ms %.1f\n", first_paint_ms);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  pelorin::browser::qt::UseOneHeapForAllThreads();  // as the program does
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "first-screen" && argc == 4) {
    return FirstScreen(argc, argv, argv[2], std::stoll(argv[3]));
  }
  if (mode == "decode" && argc == 5) {
    return DecodeAlone(argv[2], std::stoll(argv[3]), std::stoll(argv[4]));
  }
  if (mode == "scroll" && argc == 3) return Scroll(argc, argv, argv[2]);
  if (mode == "empty" && argc == 2) return Empty(argc, argv, std::nullopt);
  if (mode == "empty" && argc == 3) return Empty(argc, argv, std::stoll(argv[2]));
  std::fprintf(stderr,
               "usage: bench_pictures first-screen ARCHIVE SINCE_NS | decode ARCHIVE COUNT "
               "SINCE_NS | scroll ARCHIVE | empty [SINCE_NS]\n");
  return 2;
}
