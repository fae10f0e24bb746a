// The archive readers on a realistic synthetic monster archive (10,000 slots, sprites of
// 50-200 px with large transparent areas) as 8-bit WIL, 16-bit WIL and WZL, against zlib alone
// and memcpy, with the ratios and the index memory printed at the end of the run.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "archive/archive.h"
#include "support/archive_writer.h"

// Heap bytes in use, counted by replacing the global allocation functions.
namespace {
std::atomic<std::int64_t> heap_in_use{0};
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  heap_in_use += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
// GCC sees the free() of memory that the replaced operator new took from malloc() as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  heap_in_use -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

namespace aw = pelorin::archive_writer;
namespace pa = pelorin::archive;

constexpr int kSlots = 10000;
constexpr int kFirstPictures = 100;

struct Fixture {
  std::filesystem::path folder;
  std::filesystem::path wil8, wil16, wzl;
  // The zlib streams of the WZL's first 100 slots, exactly as the file stores them, with
  // the size each inflates to.
  std::vector<std::vector<std::uint8_t>> streams;
  std::vector<std::size_t> inflated_sizes;
  std::int64_t wil8_output_bytes = 0;  // RGBA bytes of every picture of the 8-bit WIL
};

const Fixture& TheFixture() {
  static const Fixture fixture = [] {
    Fixture f;
    f.folder = std::filesystem::temp_directory_path() / "pelorin-bench-archive";
    std::filesystem::create_directories(f.folder);
    f.wil8 = aw::WriteSyntheticArchive(f.folder, "Mon1", aw::SyntheticFormat::Wil8, kSlots);
    f.wil16 = aw::WriteSyntheticArchive(f.folder, "Mon2", aw::SyntheticFormat::Wil16, kSlots);
    f.wzl = aw::WriteSyntheticArchive(f.folder, "Mon3", aw::SyntheticFormat::Wzl8, kSlots);
    for (int i = 0; i < kFirstPictures; ++i) {
      const aw::Slot sprite = aw::SyntheticSprite(i);
      if (!sprite) continue;
      const auto rows = aw::StoredRows(*sprite, 8, true);
      f.streams.push_back(aw::ZlibCompress(rows, 6));  // the level the synthetic WZL uses
      f.inflated_sizes.push_back(rows.size());
    }
    for (int i = 0; i < kSlots; ++i) {
      if (const aw::Slot s = aw::SyntheticSprite(i)) {
        f.wil8_output_bytes += static_cast<std::int64_t>(s->width) * s->height * 4;
      }
    }
    return f;
  }();
  return fixture;
}

void WzlOpenAndDecodeFirst100(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    const auto archive = pa::OpenArchive(f.wzl);
    for (int i = 0; i < kFirstPictures; ++i) {
      benchmark::DoNotOptimize(archive->Decode(i).picture.rgba.data());
    }
  }
}
BENCHMARK(WzlOpenAndDecodeFirst100)->Unit(benchmark::kMillisecond);

void ZlibInflateSame100Streams(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.streams.size(); ++i) {
      out.resize(f.inflated_sizes[i]);
      uLongf size = static_cast<uLongf>(out.size());
      if (uncompress(out.data(), &size, f.streams[i].data(),
                     static_cast<uLong>(f.streams[i].size())) != Z_OK) {
        state.SkipWithError("uncompress failed");
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(ZlibInflateSame100Streams)->Unit(benchmark::kMillisecond);

void Wil8DecodeEveryPicture(benchmark::State& state) {
  const auto archive = pa::OpenArchive(TheFixture().wil8);
  for (auto _ : state) {
    for (std::int64_t i = 0; i < archive->SlotCount(); ++i) {
      benchmark::DoNotOptimize(archive->Decode(i).picture.rgba.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TheFixture().wil8_output_bytes);
}
BENCHMARK(Wil8DecodeEveryPicture)->Unit(benchmark::kMillisecond);

std::vector<std::int64_t> OutputSizes() {
  std::vector<std::int64_t> sizes;
  for (int i = 0; i < kSlots; ++i) {
    if (const aw::Slot s = aw::SyntheticSprite(i)) sizes.push_back(std::int64_t{s->width} * s->height * 4);
  }
  return sizes;
}

// The same number of output bytes copied with memcpy, picture by picture into fresh buffers
// as a decoder hands them out, from one source as large as all the output together (so the
// bytes come from memory, not from the cache, as a decoder's input does).
void MemcpySameOutputBytes(benchmark::State& state) {
  const std::vector<std::int64_t> sizes = OutputSizes();
  const std::vector<std::uint8_t> source(static_cast<std::size_t>(TheFixture().wil8_output_bytes), 0x5A);
  for (auto _ : state) {
    const std::uint8_t* from = source.data();
    for (std::int64_t size : sizes) {
      std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(size)]);
      std::memcpy(out.get(), from, static_cast<std::size_t>(size));
      from += size;
      benchmark::DoNotOptimize(out.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * TheFixture().wil8_output_bytes);
}
BENCHMARK(MemcpySameOutputBytes)->Unit(benchmark::kMillisecond);

// The same copies from one picture-sized source that stays in the cache: the fastest memcpy
// can be, shown for comparison.
void MemcpySameOutputBytesCached(benchmark::State& state) {
  const std::vector<std::int64_t> sizes = OutputSizes();
  const std::vector<std::uint8_t> source(200 * 200 * 4, 0x5A);
  for (auto _ : state) {
    for (std::int64_t size : sizes) {
      std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(size)]);
      std::memcpy(out.get(), source.data(), static_cast<std::size_t>(size));
      benchmark::DoNotOptimize(out.get());
    }
  }
  state.SetBytesProcessed(state.iterations() * TheFixture().wil8_output_bytes);
}
BENCHMARK(MemcpySameOutputBytesCached)->Unit(benchmark::kMillisecond);

// Heap bytes an open archive holds, per slot; reported as counters.
void IndexMemoryAfterOpening(benchmark::State& state, const std::filesystem::path* path) {
  double per_slot = 0;
  for (auto _ : state) {
    const std::int64_t before = heap_in_use.load();
    const auto archive = pa::OpenArchive(*path);
    const std::int64_t held = heap_in_use.load() - before;
    per_slot = static_cast<double>(held) / static_cast<double>(archive->SlotCount());
    benchmark::DoNotOptimize(archive.get());
  }
  state.counters["bytes_per_slot"] = per_slot;
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(*path)) / (1024.0 * 1024.0);
}

// Collects the real time of each benchmark so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      cpu_times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      for (const auto& [name, counter] : run.counters) {
        counters_[run.benchmark_name() + " " + name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto ratio = [&](const char* label, const char* a, const char* b) {
      if (times_.count(a) && times_.count(b)) {
        std::printf("%s: %.2fx real time, %.2fx CPU time\n", label, times_.at(a) / times_.at(b),
                    cpu_times_.at(a) / cpu_times_.at(b));
      }
    };
    std::printf("\n");
    ratio("WZL open + first 100 pictures / zlib alone on the same streams (target <= 1.2x)",
          "WzlOpenAndDecodeFirst100", "ZlibInflateSame100Streams");
    ratio("8-bit WIL every picture / memcpy of the same output bytes (target <= 3x)",
          "Wil8DecodeEveryPicture", "MemcpySameOutputBytes");
    ratio("8-bit WIL every picture / memcpy from a cached source (no target)",
          "Wil8DecodeEveryPicture", "MemcpySameOutputBytesCached");
    for (const auto& [name, value] : counters_) std::printf("%s: %.2f\n", name.c_str(), value);
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> cpu_times_;
  std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
  const Fixture& f = TheFixture();
  benchmark::RegisterBenchmark("IndexMemory/wil8", IndexMemoryAfterOpening, &f.wil8)->Iterations(1);
  benchmark::RegisterBenchmark("IndexMemory/wil16", IndexMemoryAfterOpening, &f.wil16)->Iterations(1);
  benchmark::RegisterBenchmark("IndexMemory/wzl", IndexMemoryAfterOpening, &f.wzl)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  std::filesystem::remove_all(f.folder);
  return 0;
}
