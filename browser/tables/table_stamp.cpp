/*
 * Stamps a table and its "-wal" log by size and 64-bit FNV-1a hash. OpenStampedTable takes a stamp
 * before and after each read and keeps the read only when the two agree. ChangedSince later
 * compares that stamp with a fresh StampTable taken before a write.
 */
#include "browser/tables/table_stamp.h"

#include <array>
#include <fstream>

namespace pelorin::browser {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// How many reads OpenStampedTable tries before refusing with ChangedMeanwhile.
constexpr int kReadAttempts = 3;

// The suffix goes after the whole name: "Mon.db" gives "Mon.db-wal", not a changed extension.
std::filesystem::path WriteLogOf(const std::filesystem::path& table) {
  std::filesystem::path log = table;
  log += "-wal";
  return log;
}

}  // namespace

std::optional<FileStamp> StampFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  FileStamp stamp;
  stamp.hash = kFnvOffset;
  std::array<char, 64 * 1024> buffer;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) {
      stamp.hash ^= static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
      stamp.hash *= kFnvPrime;
    }
    stamp.size += static_cast<std::uint64_t>(got);
  }
  // A short last read sets eofbit and failbit, and that ends the loop as normal; only badbit marks
  // a failed read.
  if (in.bad()) return std::nullopt;
  return stamp;
}

TableStamp StampTable(const std::filesystem::path& table) {
  TableStamp stamp;
  stamp.table = StampFile(table);
  std::error_code error;
  const std::filesystem::path log = WriteLogOf(table);
  if (std::filesystem::exists(log, error)) {
    // A log that is there but cannot be read still differs from no log.
    stamp.write_log = StampFile(log).value_or(FileStamp{~0ull, ~0ull});
  }
  return stamp;
}

bool ChangedSince(const TableStamp& read, const TableStamp& now) {
  return !now.table || now != read;
}

StampedTable OpenStampedTable(const std::filesystem::path& file,
                              server_tables::TableSubject subject) {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    const TableStamp before = StampTable(file);
    server_tables::ServerTable table = server_tables::OpenServerTable(file, subject);
    const TableStamp after = StampTable(file);
    // Equal stamps mean nothing wrote the table or its log during the read; a table that could not
    // be stamped never counts as still.
    if (after == before && after.table) return {std::move(table), after};
  }
  server_tables::Refuse(server_tables::RefusalKind::ChangedMeanwhile, file,
                        "the table kept changing while it was being read");
}

}  // namespace pelorin::browser
