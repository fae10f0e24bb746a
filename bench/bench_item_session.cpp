// The picture browser's item list on a 10,000-record Paradox item table (Looks 0 to 3,499, a
// number field) over a Data folder whose bag and ground archives hold a picture at each of those
// Looks: from "打开物品表…" to the list's first screen (the table read, the three archives'
// slots looked at for every item, and the small bag pictures of the first 20 rows decoded),
// against reading the table alone; and the filter. The target is the first screen within 150 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "archive/archive.h"
#include "browser/pictures/archive_list.h"
#include "browser/tables/item_session.h"
#include "server_tables/server_table.h"
#include "support/archive_writer.h"
#include "support/paradox_writer.h"

namespace {

namespace fs = std::filesystem;
namespace pb = pelorin::browser;
namespace pw = pelorin::paradox_writer;

constexpr std::size_t kRecords = 10000;
constexpr int kLooks = 3500;  // the table writer's Looks run 0 .. 3,499
constexpr std::size_t kFirstScreenRows = 20;

struct Fixture {
  fs::path folder;
  fs::path table;
  std::vector<pb::ArchiveListEntry> archives;
};

Fixture& Files() {
  static Fixture fixture = [] {
    Fixture f;
    f.folder = fs::temp_directory_path() / ("pelorin-bench-items-" + std::to_string(getpid()));
    fs::create_directories(f.folder / "Data");
    f.table = f.folder / "StdItems.DB";
    const auto bytes =
        pw::WriteTable(pw::NumberedItemTable(kRecords, pw::ItemLayout::NumberLooks, pw::kNumber));
    std::ofstream(f.table, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::vector<pelorin::archive_writer::Slot> pictures(kLooks);
    for (int looks = 0; looks < kLooks; ++looks) {
      pictures[static_cast<std::size_t>(looks)] =
          pelorin::archive_writer::SyntheticSprite(looks, 3);
    }
    pelorin::archive_writer::BuildWzl(pictures).WriteTo(f.folder / "Data", "Items");
    pelorin::archive_writer::BuildWzl(pictures).WriteTo(f.folder / "Data", "DnItems");
    f.archives = pb::MakeArchiveList(pelorin::archive::ScanItemArchives(f.folder / "Data"));
    return f;
  }();
  return fixture;
}

void BM_ReadTable(benchmark::State& state) {
  Files();  // written before the clock starts
  for (auto _ : state) {
    const auto table = pelorin::server_tables::OpenServerTable(
        Files().table, pelorin::server_tables::TableSubject::Items);
    benchmark::DoNotOptimize(table.records.data());
  }
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

void BM_OpenToTheFirstScreen(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    pb::ItemSession session;
    session.SetArchives(Files().archives);
    const pb::ItemOutcome opened = session.Open(Files().table);
    if (!opened.done || session.rows().size() != kRecords) state.SkipWithError(opened.text.c_str());
    for (std::size_t row = 0; row < kFirstScreenRows; ++row) {
      if (!session.Icon(session.rows()[session.shown()[row]])) {
        state.SkipWithError("a first-screen item without its picture");
      }
    }
  }
}
BENCHMARK(BM_OpenToTheFirstScreen)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
  pb::ItemSession session;
  session.SetArchives(Files().archives);
  session.Open(Files().table);
  for (auto _ : state) {
    session.SetFilter("#176");
    session.SetFilter("12");
    session.SetFilter("");
  }
  state.SetItemsProcessed(3 * state.iterations());
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) real_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double read = real_["BM_ReadTable"], open = real_["BM_OpenToTheFirstScreen"];
    if (read > 0) std::printf("first screen / read the table: %.2fx\n", open / read);
  }

 private:
  std::map<std::string, double> real_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::error_code ignored;
  fs::remove_all(Files().folder, ignored);
  benchmark::Shutdown();
  return 0;
}
