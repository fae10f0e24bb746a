// What came of a table list's opening, reading again, changing or undoing, as both windows show
// it.
#pragma once

#include <optional>
#include <string>

#include "server_tables/refusal.h"
#include "server_tables/server_table.h"

namespace pelorin::browser {

// `done` with the status line's text, or not with one Chinese sentence saying why.
// `offer_reload` when the table on disk is no longer the one shown, so that the window offers to
// read it again. `restore_offer` when an undo found its change overwritten by another program:
// `text` is then the question whether to put the old value back all the same
// (RestoreOverwritten of the sessions).
struct TableOutcome {
  bool done = false;
  bool offer_reload = false;
  std::string text;
  std::optional<server_tables::OverwrittenChange> restore_offer;
  std::string details;  // a refusal's own English line, for a detail the user can open
};
using MonsterOutcome = TableOutcome;

// The outcome of a refusal of the table of `subject`: its Chinese sentence, its details, and
// whether the table shown is no longer the one on disk (which the window offers to read again).
// `offer_reload` false where the table was not read in the first place.
TableOutcome RefusalOutcome(const server_tables::Refusal& refusal,
                            server_tables::TableSubject subject, bool offer_reload = true);

}  // namespace pelorin::browser
