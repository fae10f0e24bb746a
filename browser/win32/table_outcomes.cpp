/*
 * Reports table outcomes on the status line and in message boxes over `reporting.owner`, and asks
 * before an undo or a restore. Custom OK and Cancel labels come from a thread-local pointer.
 * AskWithButtons sets it, and a per-thread CBT hook reads it as the box activates. The pointer
 * must therefore be set before MessageBoxW and cleared after it.
 */
#include "browser/win32/table_outcomes.h"

#include <string>

#include "browser/tables/monster_texts.h"
#include "browser/texts/texts.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/view_choices.h"

namespace pelorin::win32::pictures {
namespace {

// The labels the next message box of this thread gives its OK and Cancel buttons.
struct ButtonLabels {
  std::wstring ok, cancel;
};
// Thread-local, so a box on one thread never takes another thread's labels; it points at a
// caller's stack object only while that caller's MessageBoxW runs.
thread_local const ButtonLabels* labels_for_next_box = nullptr;

LRESULT CALLBACK LabelButtons(int code, WPARAM wparam, LPARAM lparam) {
  // HCBT_ACTIVATE arrives as the box is about to become active, after its buttons exist; clearing
  // the pointer keeps later activations on this thread from relabelling their buttons.
  if (code == HCBT_ACTIVATE && labels_for_next_box != nullptr) {
    const HWND box = reinterpret_cast<HWND>(wparam);
    SetDlgItemTextW(box, IDOK, labels_for_next_box->ok.c_str());
    SetDlgItemTextW(box, IDCANCEL, labels_for_next_box->cancel.c_str());
    labels_for_next_box = nullptr;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A question whose buttons say what they do ("撤销", "取消"): Enter answers `ok`, Esc `cancel`.
bool AskWithButtons(HWND owner, std::string_view question, std::string_view title,
                    std::string_view ok, std::string_view cancel) {
  const ButtonLabels labels{Wide(ok), Wide(cancel)};
  labels_for_next_box = &labels;
  // If the hook cannot be installed, the box still shows, with the stock button texts.
  HHOOK hook = SetWindowsHookExW(WH_CBT, LabelButtons, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, Wide(question).c_str(), Wide(title).c_str(),
                                 MB_OKCANCEL | MB_ICONQUESTION);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  // Cleared again in case the hook never ran.
  labels_for_next_box = nullptr;
  return answer == IDOK;
}

}  // namespace

void ShowTableOutcome(const TableReporting& reporting, const browser::MonsterOutcome& outcome) {
  // An empty text means there is nothing to report.
  if (outcome.text.empty()) return;
  if (outcome.done) {
    reporting.status(outcome.text);
  } else {
    ShowTableProblem(reporting, outcome.text, outcome.offer_reload, outcome.details);
  }
}

void ShowReloadAfterChange(const TableReporting& reporting, const browser::MonsterOutcome& outcome,
                           std::string& last_refusal) {
  // Example: a first refusal "X" shows a box and is remembered; a second "X" goes to the status
  // line only; a success clears the memory, so a later "X" shows a box again.
  if (outcome.done) {
    last_refusal.clear();
  } else if (outcome.text == last_refusal) {
    reporting.status(outcome.text);
    return;
  } else {
    last_refusal = outcome.text;
  }
  ShowTableOutcome(reporting, outcome);
}

void ShowTableProblem(const TableReporting& reporting, std::string_view utf8, bool offer_reload,
                      std::string_view details) {
  reporting.status(utf8);
  const std::wstring title = Wide(browser::texts::kProblemTitle);
  std::wstring message = Wide(utf8);
  if (!details.empty()) {
    message += L"\n\n" + Wide(browser::texts::kDetailsHeading) + L"\n" + Wide(details);
  }
  if (offer_reload) {
    message += L"\n\n" + Wide(reporting.reload_question);
    // With a reload offer the box asks Yes or No, and only Yes reads the table again.
    if (MessageBoxW(reporting.owner, message.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING) ==
        IDYES) {
      reporting.reload();
    }
    return;
  }
  MessageBoxW(reporting.owner, message.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

bool AgreeToUndo(const TableReporting& reporting, const browser::UndoState& undo) {
  // No change is named, so the answer is yes at once and the undo itself says why it cannot run.
  if (!undo.last()) return true;
  namespace texts = browser::texts;
  return AskWithButtons(reporting.owner,
                        texts::ConfirmUndoText(*undo.last(), undo.last_made_here()),
                        texts::kUndoButton, texts::kUndoButton, texts::kCancelButton);
}

bool AgreeToRestore(const TableReporting& reporting, std::string_view question) {
  reporting.status(question);
  const std::wstring title = Wide(browser::texts::kUndoButton);
  // MB_DEFBUTTON2 makes No the default, so pressing Enter does not overwrite the other program's
  // change.
  return MessageBoxW(reporting.owner, Wide(question).c_str(), title.c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ShowUndoTip(HWND tooltips, HWND owner, HWND undo_button, const browser::UndoState& undo) {
  SetToolTip(tooltips, owner, undo_button,
             undo.last() ? browser::texts::UndoTip(*undo.last()) : std::string());
}

void SayWaitingNow(const TableReporting& reporting, std::string_view utf8) {
  reporting.status(utf8);
  // RDW_UPDATENOW paints the window and all its children before returning, because the blocking
  // write that follows keeps the thread from handling paint messages.
  RedrawWindow(reporting.owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace pelorin::win32::pictures
