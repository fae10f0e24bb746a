/*
 * Keeps the journal's newest change for the undo button, and a set of the backup paths of changes
 * this window wrote, so that after each Read it can say whether that change is one of its own.
 */
#include "browser/tables/undo_state.h"

#include <vector>

#include "server_tables/refusal.h"

namespace pelorin::browser {

void UndoState::Read(const std::filesystem::path& table) {
  last_.reset();
  try {
    const std::vector<server_tables::FieldChange> changes = server_tables::JournalChanges(table);
    can_undo_ = !changes.empty();
    if (can_undo_) last_ = changes.back();
  } catch (const server_tables::TableRefused&) {
    can_undo_ = true;  // the undo says what is wrong with the journal
  }
}

void UndoState::Clear() {
  can_undo_ = false;
  last_.reset();
}

void UndoState::MadeHere(const server_tables::FieldChange& change) {
  made_here_.insert(change.backup);
}

// Matched by backup path, because Read rebuilds last_ from the journal and does not carry over
// which entries this window wrote.
bool UndoState::last_made_here() const { return last_ && made_here_.contains(last_->backup); }

}  // namespace pelorin::browser
