#include "browser/win32/table_outcomes.h"

#include <string>

#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {

void ShowTableOutcome(const TableReporting& reporting, const browser::MonsterOutcome& outcome) {
  if (outcome.text.empty()) return;
  if (outcome.done) {
    reporting.status(outcome.text);
  } else {
    ShowTableProblem(reporting, outcome.text, outcome.offer_reload);
  }
}

void ShowTableProblem(const TableReporting& reporting, std::string_view utf8, bool offer_reload) {
  reporting.status(utf8);
  const std::wstring title = Wide(browser::texts::kProblemTitle);
  if (offer_reload) {
    const std::wstring question = Wide(utf8) + L"\n\n" + Wide(reporting.reload_question);
    if (MessageBoxW(reporting.owner, question.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING) ==
        IDYES) {
      reporting.reload();
    }
    return;
  }
  MessageBoxW(reporting.owner, Wide(utf8).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

bool AgreeToRestore(const TableReporting& reporting, std::string_view question) {
  reporting.status(question);
  const std::wstring title = Wide(browser::texts::kUndoButton);
  return MessageBoxW(reporting.owner, Wide(question).c_str(), title.c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void SayWaitingNow(const TableReporting& reporting, std::string_view utf8) {
  reporting.status(utf8);
  RedrawWindow(reporting.owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace pelorin::win32::pictures
