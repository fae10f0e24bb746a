// The item tables on 10,000-record Paradox item tables written by the test-side writer, in the
// layouts real servers have (a number Looks among 218-byte records; a long Looks among 365-byte
// records with an A255 text), and the same records in SQLite beside a monster table: listing
// each against copying the file. The ratios are printed at the end of the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "server_tables/server_table.h"
#include "support/paradox_writer.h"

namespace {

namespace fs = std::filesystem;
namespace pw = pelorin::paradox_writer;
namespace st = pelorin::server_tables;

// This is the record count of both Paradox tables and of the SQLite StdItems table. BM_List checks
// every read against it.
constexpr std::size_t kRecords = 10000;

// copy is the destination that BM_Copy overwrites on each iteration.
struct Fixture {
  fs::path folder;
  fs::path number_looks;
  fs::path long_records;
  fs::path sqlite;
  fs::path copy;
};

// The table is built in memory first. The temporary ofstream closes at the end of the statement,
// so the file is complete before anything reads it.
void WriteParadox(const fs::path& file, pw::ItemLayout layout, std::uint8_t looks_type) {
  const auto bytes = pw::WriteTable(pw::NumberedItemTable(kRecords, layout, looks_type));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // A one-row Monster table sits beside StdItems, so the file holds more than the item table.
  // BEGIN opens a transaction so the 10,000 inserts are committed once, at COMMIT.
  sqlite3_exec(db,
               "CREATE TABLE Monster (Name TEXT(14), Appr INTEGER);"
               "INSERT INTO Monster VALUES ('鸡', 10);"
               "CREATE TABLE StdItems (Idx INTEGER, Name TEXT(30), StdMode INTEGER, Shape "
               "INTEGER, Weight INTEGER, Looks INTEGER, DuraMax INTEGER, Price INTEGER); BEGIN",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  // Only ?1 (Idx), ?2 (Name) and ?3 (Looks) change per row; StdMode, Shape, Weight, DuraMax and
  // Price are the same constants in every record.
  sqlite3_prepare_v2(db, "INSERT INTO StdItems VALUES (?1, ?2, 5, 1, 10, ?3, 5000, 100)", -1,
                     &insert, nullptr);
  for (std::size_t i = 0; i < kRecords; ++i) {
    const std::string name = "物品" + std::to_string(i);
    sqlite3_bind_int64(insert, 1, static_cast<std::int64_t>(i));
    // SQLITE_TRANSIENT makes SQLite copy the text, because name is destroyed at the end of each
    // loop pass.
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    // Looks cycle from 0 to 3,499: record 3,500 gets 0 and record 9,999 gets 2,999.
    sqlite3_bind_int64(insert, 3, static_cast<std::int64_t>(i % 3500));
    sqlite3_step(insert);
    // Resetting lets the one prepared statement run again with the next row's bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

Fixture& Files() {
  static Fixture fixture = [] {
    Fixture f;
    // The process id in the folder name keeps concurrent runs from writing into the same folder.
    f.folder = fs::temp_directory_path() / ("pelorin-bench-items-" + std::to_string(getpid()));
    fs::create_directories(f.folder);
    f.number_looks = f.folder / "StdItems.DB";
    f.long_records = f.folder / "LongItems.DB";
    f.sqlite = f.folder / "Mir.DB";
    f.copy = f.folder / "copy.DB";
    WriteParadox(f.number_looks, pw::ItemLayout::NumberLooks, pw::kNumber);
    WriteParadox(f.long_records, pw::ItemLayout::LongRecords, pw::kLong);
    WriteSqlite(f.sqlite);
    return f;
  }();
  return fixture;
}

// The template argument is a pointer to a Fixture member, so one body serves all three files
// through Files().*kTable.
template <const fs::path Fixture::*kTable>
void BM_Copy(benchmark::State& state) {
  for (auto _ : state) {
    // overwrite_existing is needed because the copy exists after the first iteration; without it
    // copy_file throws on the second.
    fs::copy_file(Files().*kTable, Files().copy, fs::copy_options::overwrite_existing);
  }
}

template <const fs::path Fixture::*kTable>
void BM_List(benchmark::State& state) {
  for (auto _ : state) {
    const st::ServerTable table = st::OpenServerTable(Files().*kTable, st::TableSubject::Items);
    // The run is marked failed instead of reporting the time of a read that lost records.
    if (table.records.size() != kRecords) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(table.records.data());
  }
}

BENCHMARK_TEMPLATE(BM_Copy, &Fixture::number_looks)
    ->Name("BM_CopyNumberLooks")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_List, &Fixture::number_looks)
    ->Name("BM_ListNumberLooks")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Copy, &Fixture::long_records)
    ->Name("BM_CopyLongRecords")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_List, &Fixture::long_records)
    ->Name("BM_ListLongRecords")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Copy, &Fixture::sqlite)->Name("BM_CopySqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_List, &Fixture::sqlite)->Name("BM_ListSqlite")->Unit(benchmark::kMillisecond);

// Prints the ratios the target is about, on real (wall-clock) time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A later run with the same name overwrites the earlier time, so the last reported run is the
    // one used.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Each kind forms a name pair matching the registered Name(), for example "Sqlite" gives
    // BM_ListSqlite and BM_CopySqlite. The pair is skipped when either was filtered out or the
    // copy took no time.
    for (const char* kind : {"NumberLooks", "LongRecords", "Sqlite"}) {
      const std::string list = std::string("BM_List") + kind;
      const std::string copy = std::string("BM_Copy") + kind;
      if (times_.count(list) && times_.count(copy) && times_[copy] > 0) {
        std::printf("list %-12s / copy %.2fx\n", kind, times_[list] / times_[copy]);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // This first call of Files() writes all three tables, so building them falls outside every
  // benchmark's timing.
  std::printf("number Looks: %ju bytes, long records: %ju bytes, SQLite: %ju bytes, %zu items\n",
              static_cast<std::uintmax_t>(fs::file_size(Files().number_looks)),
              static_cast<std::uintmax_t>(fs::file_size(Files().long_records)),
              static_cast<std::uintmax_t>(fs::file_size(Files().sqlite)), kRecords);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // This removes the folder along with the copy.DB the copy benchmarks left behind.
  fs::remove_all(Files().folder);
  return 0;
}
