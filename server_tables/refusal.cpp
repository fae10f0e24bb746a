/*
 * Builds each refusal's one-line message and throws it. Message prefixes the file's path and picks
 * the wording by kind, filling in the detail, names, codes, range or subjects that kind carries.
 * TableRefused makes that message its what() text and keeps the Refusal. Refuse throws the kinds
 * that need only a file and a detail.
 */
#include "server_tables/refusal.h"

#include "archive/path_text.h"

namespace pelorin::server_tables {
namespace {

std::string WithDetail(const std::string& text, const std::string& detail) {
  // An empty detail adds nothing; any other is appended in parentheses.
  return detail.empty() ? text : text + " (" + detail + ")";
}

std::string Record(const Refusal& r) { return "record " + std::to_string(r.position); }

std::string SubjectText(TableSubject subject) {
  return subject == TableSubject::Items ? "an item table" : "a monster table";
}

}  // namespace

std::string Refusal::Message() const {
  const std::string where = archive::PathText(file) + ": ";
  switch (kind) {
    case RefusalKind::CannotRead:
      return WithDetail(where + "cannot read the table", detail);
    case RefusalKind::UnsupportedKind:
      return WithDetail(where + "unsupported kind of table", detail);
    case RefusalKind::Damaged:
      return where + "damaged table: " + detail;
    case RefusalKind::NoSuchRecord:
      // Example: "there is no record 9 (it has 8 records)", or just "there is no record 9" when
      // the detail is empty.
      return where + "there is no " + Record(*this) + WithDetail("", detail);
    case RefusalKind::NameDiffers:
      return where + Record(*this) + " is named \"" + actual_name + "\", not \"" + expected_name +
             "\": nothing written";
    case RefusalKind::CodeOutOfRange:
      // Uses the refusal's low, high and code fields; the detail is not shown.
      return where + "the code must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + " for this table, not " + std::to_string(code);
    case RefusalKind::SameCode:
      return where + Record(*this) + " (" + actual_name + ") holds code " + std::to_string(code) +
             " already: nothing written";
    case RefusalKind::ReadOnly:
      return WithDetail(where + "read-only: nothing written", detail);
    case RefusalKind::Locked:
      return WithDetail(where + "locked by another program: nothing written", detail);
    case RefusalKind::IndexOnCode:
      return where + "the table has an index on its code field (" + detail +
             "), which a change would leave wrong: nothing written";
    case RefusalKind::ChangedMeanwhile:
      return where +
             "another program changed the table while it was being written: nothing "
             "written, try again";
    case RefusalKind::WriteFailed:
      // The detail is the whole reason here, such as "cannot write the backup …", and the text
      // after the colon states the outcome.
      return where + detail + ": the table is unchanged";
    case RefusalKind::JournalFailed:
      return where + "the change was made, but the journal could not record it (" + detail + ")";
    case RefusalKind::NothingToUndo:
      return WithDetail(where + "no change to undo", detail);
    case RefusalKind::JournalDamaged:
      return where + "damaged journal: " + detail + ": nothing written";
    case RefusalKind::Busy:
      return WithDetail(where +
                            "another write to this table is under way: nothing written, try "
                            "again when it has ended",
                        detail);
    case RefusalKind::LastChangeOverwritten:
      return where + "the last change in the journal is no longer in the table (" + detail +
             "): another program changed the record since; nothing written";
    case RefusalKind::Interrupted:
      return where + "a write was cut short: " + detail;
    case RefusalKind::OtherSubject:
      return where + SubjectText(found) + " (" + std::string(TableName(found)) + ", field " +
             std::string(ValueFieldName(found)) + "), not " + SubjectText(wanted) +
             ": nothing written";
    case RefusalKind::NoTable:
      return where + "no usable " + std::string(TableName(wanted)) + " table with Name and " +
             std::string(ValueFieldName(wanted)) + " (" +
             (detail.empty() ? std::string("the database has no table")
                             : "the database's tables: " + detail) +
             ")";
    case RefusalKind::UnreadableValue:
      return where + Record(*this) + " (" + actual_name + ") holds " + detail +
             ", which is no whole number: it cannot be changed here, nothing written";
  }
  // Reached only for a kind that no case above names.
  return where + detail;
}

TableRefused::TableRefused(Refusal refusal)
    : std::runtime_error(refusal.Message()), refusal_(std::move(refusal)) {}

// Always throws; the other Refusal fields keep their defaults, which suits kinds whose message
// uses only file and detail.
void Refuse(RefusalKind kind, const std::filesystem::path& file, std::string detail) {
  Refusal refusal;
  refusal.kind = kind;
  refusal.file = file;
  refusal.detail = std::move(detail);
  throw TableRefused(std::move(refusal));
}

}  // namespace pelorin::server_tables
