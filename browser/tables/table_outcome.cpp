#include "browser/tables/table_outcome.h"

#include "browser/tables/monster_texts.h"

namespace pelorin::browser {

TableOutcome RefusalOutcome(const server_tables::Refusal& refusal,
                            server_tables::TableSubject subject, bool offer_reload) {
  using server_tables::RefusalKind;
  // After these the table shown is no longer the one on disk.
  const bool stale =
      refusal.kind == RefusalKind::ChangedMeanwhile || refusal.kind == RefusalKind::NameDiffers;
  TableOutcome outcome;
  outcome.offer_reload = offer_reload && stale;
  outcome.text = texts::RefusalText(refusal, subject);
  outcome.details = texts::RefusalDetails(refusal);
  return outcome;
}

}  // namespace pelorin::browser
