// How the monster and the item pane report what came of opening, changing or undoing on a
// server table: a success on the status line; a refusal there too and as its one sentence in a
// message box (with the library's own line under it, for the curious), asking whether to read
// the table again when that helps; the question before an undo and the one before it restores
// over another program's change; the undo button's tooltip; and the notice that a write waits.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "browser/tables/monster_session.h"
#include "browser/tables/undo_state.h"

namespace pelorin::win32::pictures {

using StatusLine = std::function<void(std::string_view utf8)>;

struct TableReporting {
  HWND owner = nullptr;  // the main window, over which the boxes sit
  StatusLine status;
  std::string_view reload_question;  // "现在重新读取怪物表吗？" or the item table's
  std::function<void()> reload;      // reads the table again
};

void ShowTableOutcome(const TableReporting& reporting, const browser::MonsterOutcome& outcome);
// What came of reading a table again because another program changed it: as any outcome, but a
// refusal the last such reading already showed in a box goes on the status line only, so that a
// table that stays unreadable does not bring up a box every few seconds. `last_refusal` is the
// pane's memory of it.
void ShowReloadAfterChange(const TableReporting& reporting, const browser::MonsterOutcome& outcome,
                           std::string& last_refusal);
// `details`: the library's own line, shown under the sentence when there is one.
void ShowTableProblem(const TableReporting& reporting, std::string_view utf8, bool offer_reload,
                      std::string_view details = {});
// Before an undo: which change it reverts, asked with 撤销 and 取消. True on 撤销, and at once
// when the journal names no change (one that cannot be read: the undo then says why).
bool AgreeToUndo(const TableReporting& reporting, const browser::UndoState& undo);
// Another program overwrote the change an undo would take back: true when the user agrees to
// restore over it.
bool AgreeToRestore(const TableReporting& reporting, std::string_view question);
// The undo button's tooltip: the change it reverts; empty when the journal names none.
void ShowUndoTip(HWND tooltips, HWND owner, HWND undo_button, const browser::UndoState& undo);
// Says on the status line, painted at once, that a write waits for another one to end (the
// write then blocks the window's thread).
void SayWaitingNow(const TableReporting& reporting, std::string_view utf8);

// Marks a pane's change or undo (with its questions) as running while it lives, so that the
// pane does not read its table again behind it.
class WriteRunning {
 public:
  explicit WriteRunning(bool& flag) : flag_(flag) { flag_ = true; }
  ~WriteRunning() { flag_ = false; }
  WriteRunning(const WriteRunning&) = delete;
  WriteRunning& operator=(const WriteRunning&) = delete;

 private:
  bool& flag_;
};

}  // namespace pelorin::win32::pictures
