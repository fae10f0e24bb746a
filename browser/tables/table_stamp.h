// Whether the server's table on disk is still the one the window shows: a stamp of its content
// taken when it was read, compared with a fresh one before every write. A server or another
// editor that changed a record in place leaves the size (and, on coarse file systems, the time)
// as it was, so the stamp holds a hash of the bytes. SQLite keeps recent changes in the
// "-wal" file beside the table until it copies them in; that file is part of the stamp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "server_tables/server_table.h"

namespace pelorin::browser {

struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // 64-bit FNV-1a of the bytes
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct TableStamp {
  std::optional<FileStamp> table;      // none: the file cannot be read
  std::optional<FileStamp> write_log;  // the "-wal" file beside it; none when there is none
  friend bool operator==(const TableStamp&, const TableStamp&) = default;
};

// The stamp of a file's bytes; none when it cannot be read.
std::optional<FileStamp> StampFile(const std::filesystem::path& file);
TableStamp StampTable(const std::filesystem::path& table);

// True when the table on disk is no longer the one read when `read` was taken (a table that
// cannot be read now counts as changed).
bool ChangedSince(const TableStamp& read, const TableStamp& now);

struct StampedTable {
  server_tables::ServerTable table;
  TableStamp stamp;
};

// Opens the table with the stamp of exactly the bytes read: a table that changes while it is
// being read is read again (a few times at most). Throws server_tables::TableRefused like
// OpenServerTable; ChangedMeanwhile when it never stood still.
StampedTable OpenStampedTable(
    const std::filesystem::path& file,
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters);

}  // namespace pelorin::browser
