/*
 * Keeps one server table open for a list and routes its reads and writes through the server_tables
 * library, turning each TableRefused into a TableOutcome. Read replaces the stamped table, rereads
 * the undo state from the journal and advances generation_, which tells the list to rebuild its
 * rows. Write and Undo first compare the stamp with the file on disk and return
 * ChangedOnDiskOutcome when it changed; each successful library call ends in ReadAgain, so the
 * shown table and its stamp match what was written.
 */
#include "browser/tables/table_on_disk.h"

#include <utility>

#include "browser/tables/monster_texts.h"
#include "server_tables/refusal.h"

namespace pelorin::browser {

using server_tables::RefusalKind;
using server_tables::TableRefused;

// OpenStampedTable runs first, so a refusal from it leaves the previous table, the undo state and
// generation_ untouched.
void TableOnDisk::Read(const std::filesystem::path& file) {
  opened_ = OpenStampedTable(file, subject_);
  undo_.Read(file);
  ++generation_;
}

TableOutcome TableOnDisk::Open(const std::filesystem::path& file) {
  try {
    Read(file);
  } catch (const TableRefused& refused) {
    // Passes false, so no reload is offered even for a stale kind of refusal.
    return RefusalOutcome(refused.refusal(), subject_, false);
  }
  return {true, false, texts::TableOpenedStatus(opened_->table), {}, {}};
}

TableOutcome TableOnDisk::Reload() {
  // With nothing open, an empty default outcome is returned.
  if (!opened_) return {};
  return ReadAgain(texts::TableOpenedStatus(opened_->table));
}

std::optional<TableOutcome> TableOnDisk::ReloadIfChanged() {
  // A table that cannot be stamped counts as unchanged, so nothing is reread.
  if (!ChangedOnDisk()) return std::nullopt;
  return ReadAgain(texts::ReloadedAfterChangeText(file(), subject_));
}

// On a refusal the old table stays, done_text is dropped and the refusal is shown without a reload
// offer.
TableOutcome TableOnDisk::ReadAgain(std::string done_text) {
  try {
    Read(opened_->table.file);
  } catch (const TableRefused& refused) {
    return RefusalOutcome(refused.refusal(), subject_, false);
  }
  return {true, false, std::move(done_text), {}, {}};
}

std::filesystem::path TableOnDisk::file() const {
  return opened_ ? opened_->table.file : std::filesystem::path();
}

bool TableOnDisk::ChangedOnDisk() const {
  if (!opened_) return false;
  const TableStamp now = StampTable(opened_->table.file);
  // When the file cannot be stamped now, this is false, and the write reports why.
  return now.table && ChangedSince(opened_->stamp, now);
}

TableOutcome TableOnDisk::ChangedOnDiskOutcome() const {
  return {false, true, texts::ChangedOnDiskText(file(), subject_), {}, {}};
}

TableOutcome TableOnDisk::Write(const server_tables::SetValueRequest& request,
                                const server_tables::WaitNotice& on_wait) {
  if (!opened_) return {};
  if (ChangedOnDisk()) return ChangedOnDiskOutcome();
  server_tables::FieldChange change;
  try {
    change = server_tables::SetFieldValue(opened_->table.file, subject_, request, on_wait);
  } catch (const TableRefused& refused) {
    // A change made whose journal line failed is on disk all the same: show it.
    if (refused.refusal().kind == RefusalKind::JournalFailed) {
      // After JournalFailed the value is on disk, so the table is reread and that outcome
      // discarded before the refusal is reported; undo_.MadeHere is not called on this path.
      ReadAgain({});
      return RefusalOutcome(refused.refusal(), subject_, false);
    }
    // Refused passes no offer_reload argument, unlike the calls above that pass false.
    return Refused(refused.refusal());
  }
  // Recorded before ReadAgain, which keeps undo_ as it is.
  undo_.MadeHere(change);
  return ReadAgain(texts::ChangedStatus(change));
}

TableOutcome TableOnDisk::Undo(const server_tables::WaitNotice& on_wait) {
  if (!opened_) return {};
  if (ChangedOnDisk()) return ChangedOnDiskOutcome();
  server_tables::FieldChange change;
  try {
    change = server_tables::UndoLastChange(opened_->table.file, on_wait);
  } catch (const TableRefused& refused) {
    const server_tables::Refusal& facts = refused.refusal();
    // A restore is offered only when the overwritten record still has the expected name;
    // OverwrittenChange carries the position and code_now back to RestoreOverwritten.
    if (facts.kind == RefusalKind::LastChangeOverwritten &&
        facts.actual_name == facts.expected_name) {
      return {false,
              false,
              texts::RestoreOverwrittenQuestion(facts, subject_),
              server_tables::OverwrittenChange{facts.position, facts.code_now},
              {}};
    }
    return Refused(facts);
  }
  return ReadAgain(texts::UndoneStatus(change));
}

TableOutcome TableOnDisk::RestoreOverwritten(const server_tables::OverwrittenChange& agreed,
                                             const server_tables::WaitNotice& on_wait) {
  // Unlike Write and Undo, no stamp check comes before the library call.
  if (!opened_) return {};
  server_tables::FieldChange change;
  try {
    change = server_tables::RestoreOverwrittenChange(opened_->table.file, agreed, on_wait);
  } catch (const TableRefused& refused) {
    return Refused(refused.refusal());
  }
  return ReadAgain(texts::UndoneStatus(change));
}

TableOutcome TableOnDisk::Refused(const server_tables::Refusal& refusal) const {
  return RefusalOutcome(refusal, subject_);
}

}  // namespace pelorin::browser
