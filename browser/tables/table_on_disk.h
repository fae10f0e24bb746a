// The server table a list shows, as both lists (monsters, items) hold it: the table read with
// the stamp of the bytes read, the journal's last change, and the writes through the library,
// each checked against the table on disk first and followed by reading the table again. The
// lists build their rows from table() after every read (generation() tells them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "browser/tables/table_outcome.h"
#include "browser/tables/table_stamp.h"
#include "browser/tables/undo_state.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

class TableOnDisk {
 public:
  explicit TableOnDisk(server_tables::TableSubject subject) : subject_(subject) {}

  // Opens a table; the one open so far stays when it cannot be opened.
  TableOutcome Open(const std::filesystem::path& file);
  // Reads the open table again.
  TableOutcome Reload();
  // Reads it again when another program changed it on disk; none when it is unchanged.
  std::optional<TableOutcome> ReloadIfChanged();

  bool is_open() const { return opened_.has_value(); }
  // The open table; null when none is open.
  const server_tables::ServerTable* table() const { return opened_ ? &opened_->table : nullptr; }
  std::filesystem::path file() const;
  // Counts the reads: the rows are built again when it changes.
  std::uint64_t generation() const { return generation_; }

  // True when the table on disk is no longer the one read (a table that cannot be read at the
  // moment is left to the write to explain).
  bool ChangedOnDisk() const;
  TableOutcome ChangedOnDiskOutcome() const;

  // Writes one record's value when the table on disk is still the one read, then reads it again.
  TableOutcome Write(const server_tables::SetValueRequest& request,
                     const server_tables::WaitNotice& on_wait);
  const UndoState& undo() const { return undo_; }
  TableOutcome Undo(const server_tables::WaitNotice& on_wait);
  TableOutcome RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                  const server_tables::WaitNotice& on_wait);

 private:
  TableOutcome ReadAgain(std::string done_text);
  TableOutcome Refused(const server_tables::Refusal& refusal) const;
  void Read(const std::filesystem::path& file);

  server_tables::TableSubject subject_;
  std::optional<StampedTable> opened_;
  UndoState undo_;
  std::uint64_t generation_ = 0;
};

}  // namespace pelorin::browser
