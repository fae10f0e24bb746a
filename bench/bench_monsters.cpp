// The monster tables on a 10,000-record Paradox table written by the test-side writer (and the
// same records in SQLite): listing it, and one write with its backup, against copying the
// file. Copying is measured twice: a plain copy, and a copy flushed to the disk, which is what
// a write that survives a power cut is made of (the backup and the new table are each flushed).
// Beside them, the least that any write which cannot tear the table must do: the table written
// to a new file, flushed, renamed over the old one and the folder flushed (no backup, no
// journal, no checks). The ratios are printed at the end of the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "server_tables/server_table.h"
#include "support/paradox_writer.h"

namespace {

namespace fs = std::filesystem;
namespace pw = pelorin::paradox_writer;
namespace pm = pelorin::server_tables;

constexpr std::size_t kRecords = 10000;

struct Fixture {
  fs::path folder;
  fs::path paradox;
  fs::path sqlite;
  fs::path copy;
};

Fixture& Files() {
  static Fixture fixture = [] {
    Fixture f;
    f.folder = fs::temp_directory_path() / ("pelorin-bench-monsters-" + std::to_string(getpid()));
    fs::create_directories(f.folder);
    f.paradox = f.folder / "Monster.DB";
    f.sqlite = f.folder / "Mir.DB";
    f.copy = f.folder / "copy.DB";
    const pw::TableOptions options = pw::NumberedTable(kRecords);
    const auto bytes = pw::WriteTable(options);
    std::ofstream(f.paradox, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    sqlite3* db = nullptr;
    sqlite3_open(f.sqlite.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Monster (Name TEXT(14), Race INTEGER, Appr INTEGER, Lvl "
                 "INTEGER, HP INTEGER, Exp INTEGER); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Monster VALUES (?1, 1, ?2, 10, 100, 1000)", -1, &insert,
                       nullptr);
    for (std::size_t i = 0; i < kRecords; ++i) {
      const std::string name = "怪物" + std::to_string(i);
      sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, static_cast<std::int64_t>(i % 1000));
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return f;
  }();
  return fixture;
}

// Removes what the writes leave (backups, the journal's new lines), so that every write meets
// the same folder: the table, and its journal with the first change the benchmark made.
void RemoveWriteLeftovers(const fs::path& table) {
  static std::map<fs::path, std::string> first_journals;
  const fs::path journal = pm::JournalPath(table);
  if (!first_journals.contains(table)) {
    std::ifstream in(journal, std::ios::binary);
    first_journals[table].assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << first_journals[table];
  for (const auto& entry : fs::directory_iterator(Files().folder)) {
    if (entry.path().filename().string().ends_with(".bak")) fs::remove(entry.path());
  }
}

void CopyFlushed(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  const int fd = open(to.c_str(), O_WRONLY);
  fsync(fd);
  close(fd);
}

void BM_CopyParadox(benchmark::State& state) {
  for (auto _ : state)
    fs::copy_file(Files().paradox, Files().copy, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopyParadox)->Unit(benchmark::kMillisecond);

void BM_CopyParadoxFlushed(benchmark::State& state) {
  for (auto _ : state) CopyFlushed(Files().paradox, Files().copy);
}
BENCHMARK(BM_CopyParadoxFlushed)->Unit(benchmark::kMillisecond);

// A whole table put in place of another so that a power cut leaves one or the other.
void ReplaceSafely(const std::string& bytes, const fs::path& target) {
  fs::path fresh = target;
  fresh += ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  fsync(fd);
  close(fd);
  fs::rename(fresh, target);
  const int folder = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  fsync(folder);
  close(folder);
}

void BM_ReplaceParadoxSafely(benchmark::State& state) {
  std::ifstream in(Files().paradox, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (auto _ : state) ReplaceSafely(bytes, Files().copy);
}
BENCHMARK(BM_ReplaceParadoxSafely)->Unit(benchmark::kMillisecond);

void BM_ListParadox(benchmark::State& state) {
  for (auto _ : state) {
    const pm::ServerTable table = pm::OpenServerTable(Files().paradox);
    if (table.records.size() != kRecords) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(table.records.data());
  }
}
BENCHMARK(BM_ListParadox)->Unit(benchmark::kMillisecond);

template <const fs::path Fixture::*kTable>
void BM_WriteWithBackup(benchmark::State& state) {
  // Alternates between two codes across every run of the benchmark, so that each write changes
  // the field.
  static std::int64_t code = 0;
  const fs::path& table = Files().*kTable;
  for (auto _ : state) {
    pm::SetFieldValue(table, {5000, 500 + (code++ % 2), std::nullopt});
    state.PauseTiming();
    RemoveWriteLeftovers(table);
    state.ResumeTiming();
  }
}
BENCHMARK_TEMPLATE(BM_WriteWithBackup, &Fixture::paradox)
    ->Name("BM_WriteParadoxWithBackup")
    ->Unit(benchmark::kMillisecond);

void BM_CopySqlite(benchmark::State& state) {
  for (auto _ : state)
    fs::copy_file(Files().sqlite, Files().copy, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_CopySqlite)->Unit(benchmark::kMillisecond);

void BM_CopySqliteFlushed(benchmark::State& state) {
  for (auto _ : state) CopyFlushed(Files().sqlite, Files().copy);
}
BENCHMARK(BM_CopySqliteFlushed)->Unit(benchmark::kMillisecond);

void BM_ListSqlite(benchmark::State& state) {
  for (auto _ : state) {
    const pm::ServerTable table = pm::OpenServerTable(Files().sqlite);
    if (table.records.size() != kRecords) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(table.records.data());
  }
}
BENCHMARK(BM_ListSqlite)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(BM_WriteWithBackup, &Fixture::sqlite)
    ->Name("BM_WriteSqliteWithBackup")
    ->Unit(benchmark::kMillisecond);

// Prints the ratios the targets are about, on real (wall-clock) time: a write is file system
// work, which CPU time does not show.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Ratio("safe replace Paradox / copy", "BM_ReplaceParadoxSafely", "BM_CopyParadox");
    for (const char* kind : {"Paradox", "Sqlite"}) {
      const std::string k = kind;
      Ratio("list " + k + " / copy", "BM_List" + k, "BM_Copy" + k);
      Ratio("write " + k + " / copy", "BM_Write" + k + "WithBackup", "BM_Copy" + k);
      Ratio("write " + k + " / flushed copy", "BM_Write" + k + "WithBackup",
            "BM_Copy" + k + "Flushed");
    }
  }

 private:
  void Ratio(const std::string& what, const std::string& a, const std::string& b) {
    if (times_.count(a) && times_.count(b) && times_[b] > 0) {
      std::printf("%-32s %.2fx\n", what.c_str(), times_[a] / times_[b]);
    }
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Paradox table: %ju bytes, SQLite table: %ju bytes, %zu records\n",
              static_cast<std::uintmax_t>(fs::file_size(Files().paradox)),
              static_cast<std::uintmax_t>(fs::file_size(Files().sqlite)), kRecords);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fs::remove_all(Files().folder);
  return 0;
}
