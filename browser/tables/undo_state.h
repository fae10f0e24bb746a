// What the undo button of a table's list offers: the journal's last change (which the command
// line or another window may have made, and which may be a change of the other table of the
// same database), and whether this window made it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>

#include "server_tables/server_table.h"

namespace pelorin::browser {

class UndoState {
 public:
  // Reads the table's journal again (after opening, reading again, or writing).
  void Read(const std::filesystem::path& table);
  void Clear();
  // A change this window wrote.
  void MadeHere(const server_tables::FieldChange& change);

  // True when there is a change to undo, or the journal cannot be read (which the undo then
  // explains).
  bool can_undo() const { return can_undo_; }
  // The change an undo would revert; none when there is none or the journal cannot be read.
  const std::optional<server_tables::FieldChange>& last() const { return last_; }
  bool last_made_here() const;

 private:
  bool can_undo_ = false;
  std::optional<server_tables::FieldChange> last_;
  std::set<std::filesystem::path> made_here_;  // the backups of this window's changes
};

}  // namespace pelorin::browser
