// How the monster and the item pane report what came of opening, changing or undoing on a
// server table: a success on the status line; a refusal there too and as its one sentence in a
// message box, asking whether to read the table again when that helps; the question before an
// undo restores over another program's change; and the notice that a write waits.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "browser/tables/monster_session.h"

namespace pelorin::win32::pictures {

using StatusLine = std::function<void(std::string_view utf8)>;

struct TableReporting {
  HWND owner = nullptr;  // the main window, over which the boxes sit
  StatusLine status;
  std::string_view reload_question;  // "现在重新读取怪物表吗？" or the item table's
  std::function<void()> reload;      // reads the table again
};

void ShowTableOutcome(const TableReporting& reporting, const browser::MonsterOutcome& outcome);
void ShowTableProblem(const TableReporting& reporting, std::string_view utf8, bool offer_reload);
// Another program overwrote the change an undo would take back: true when the user agrees to
// restore over it.
bool AgreeToRestore(const TableReporting& reporting, std::string_view question);
// Says on the status line, painted at once, that a write waits for another one to end (the
// write then blocks the window's thread).
void SayWaitingNow(const TableReporting& reporting, std::string_view utf8);

}  // namespace pelorin::win32::pictures
