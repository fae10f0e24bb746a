// The picture browser's monster list on a 10,000-record Paradox table (codes 0 to 999, ten
// monsters a code) over a Data folder of 100 archives that hold the first picture of every
// block under the 720 table: opening the table into the list (reading it, opening the archives
// its codes name, decoding one small picture a code), against reading the table alone; the list
// again under another code table; and the filter. The ratio is printed at the end of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "archive/archive.h"
#include "browser/pictures/archive_list.h"
#include "browser/tables/monster_session.h"
#include "server_tables/server_table.h"
#include "support/archive_writer.h"
#include "support/paradox_writer.h"

namespace {

namespace fs = std::filesystem;
namespace pb = pelorin::browser;

constexpr std::size_t kRecords = 10000;
constexpr int kArchives = 100;
constexpr int kBlock = 720;

struct Fixture {
  fs::path folder;
  fs::path table;
  std::vector<pb::ArchiveListEntry> archives;
};

Fixture& Files() {
  static Fixture fixture = [] {
    Fixture f;
    f.folder = fs::temp_directory_path() / ("pelorin-bench-session-" + std::to_string(getpid()));
    fs::create_directories(f.folder / "Data");
    f.table = f.folder / "Monster.DB";
    const auto bytes =
        pelorin::paradox_writer::WriteTable(pelorin::paradox_writer::NumberedTable(kRecords));
    std::ofstream(f.table, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (int number = 1; number <= kArchives; ++number) {
      std::vector<pelorin::archive_writer::Slot> slots(9 * kBlock + 1);
      for (int block = 0; block < 10; ++block) {
        slots[static_cast<std::size_t>(block * kBlock)] =
            pelorin::archive_writer::SyntheticSprite(block, static_cast<std::uint32_t>(number));
      }
      pelorin::archive_writer::BuildWzl(slots).WriteTo(f.folder / "Data",
                                                       "Mon" + std::to_string(number));
    }
    f.archives = pb::MakeArchiveList(pelorin::archive::ScanFolder(f.folder / "Data"));
    return f;
  }();
  return fixture;
}

void BM_ReadTable(benchmark::State& state) {
  Files();  // written before the clock starts
  for (auto _ : state) {
    const auto table = pelorin::server_tables::OpenServerTable(Files().table);
    benchmark::DoNotOptimize(table.records.data());
  }
}
BENCHMARK(BM_ReadTable)->Unit(benchmark::kMillisecond);

void BM_OpenIntoTheList(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    pb::MonsterSession session;
    session.SetArchives(Files().archives);
    const pb::MonsterOutcome opened = session.Open(Files().table);
    if (!opened.done || session.rows().size() != kRecords) state.SkipWithError(opened.text.c_str());
    std::size_t shown = 0;
    for (const pb::MonsterRow& row : session.rows()) shown += row.look == pb::CodeLook::Shown;
    if (shown != kRecords) state.SkipWithError("a code without its picture");
  }
}
BENCHMARK(BM_OpenIntoTheList)->Unit(benchmark::kMillisecond);

// The list under another code table and back, its small pictures already decoded once.
void BM_AnotherCodeTable(benchmark::State& state) {
  pb::MonsterSession session;
  session.SetArchives(Files().archives);
  session.Open(Files().table);
  const auto other = pb::BuiltinTableChoice("1000");
  const auto usual = pb::BuiltinTableChoice("720");
  session.SetCodeTable(other->table, other->name);
  for (auto _ : state) {
    session.SetCodeTable(usual->table, usual->name);
    session.SetCodeTable(other->table, other->name);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_AnotherCodeTable)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
  pb::MonsterSession session;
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
    const double read = real_["BM_ReadTable"], open = real_["BM_OpenIntoTheList"];
    if (read > 0) std::printf("open into the list / read the table: %.2fx\n", open / read);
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
