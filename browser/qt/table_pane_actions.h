// What the monster pane and the item pane do with their session in the same way: an outcome
// shown (the status line, a message box with the library's details, the offer to read the
// table again), the undo with its questions, the notice before a write waits for another, and
// reading a table another program changed again. `Session` is MonsterSession or ItemSession.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "browser/qt/outcome_boxes.h"
#include "browser/qt/qt_convert.h"
#include "browser/tables/monster_texts.h"
#include "browser/tables/table_outcome.h"
#include "server_tables/server_table.h"

namespace pelorin::browser::qt {

template <class Session>
class TablePaneActions {
 public:
  struct Hooks {
    QWidget* pane = nullptr;                  // its window owns the message boxes
    std::function<void(const QString&)> say;  // the status line
    std::function<void()> refresh;            // the list drawn again from the session
    QString reload_question;                  // "现在重新读取怪物表吗？"
    server_tables::TableSubject subject = server_tables::TableSubject::Monsters;
  };

  TablePaneActions(Session& session, Hooks hooks) : session_(session), hooks_(std::move(hooks)) {}

  void ShowOutcome(const TableOutcome& outcome) {
    if (outcome.text.empty()) return;
    if (outcome.done) {
      ShowMessage(Q(outcome.text));
    } else {
      ShowProblem(Q(outcome.text), outcome.offer_reload, Q(outcome.details));
    }
  }

  void ShowMessage(const QString& text) {
    last_message_ = text;
    hooks_.say(text);
  }

  void ShowProblem(const QString& text, bool offer_reload, const QString& details = {}) {
    ShowMessage(text);
    message_box_ = OpenProblemBox(
        hooks_.pane->window(), text, details, hooks_.reload_question,
        offer_reload ? std::function<void()>([this] { Reload(); }) : std::function<void()>());
  }

  void Reload() {
    ShowOutcome(session_.Reload());
    hooks_.refresh();
  }

  // "撤销": asks first, naming the change and whether this window made it, then undoes.
  void AskAndUndo() {
    const std::optional<server_tables::FieldChange>& last = session_.undo().last();
    if (!last) {
      Undo();  // a journal that cannot be read: the undo says why
      return;
    }
    const QString question = Q(texts::ConfirmUndoText(*last, session_.undo().last_made_here()));
    ShowMessage(question);
    message_box_ = OpenUndoQuestion(hooks_.pane->window(), question, Q(texts::kUndoButton),
                                    [this] { Undo(); });
  }

  void CheckDisk() {
    if (const std::optional<TableOutcome> reloaded = session_.ReloadIfChanged()) {
      ShowOutcome(*reloaded);
      hooks_.refresh();
    }
  }

  // Called before a write waits for another write to the same table.
  server_tables::WaitNotice OnWait() {
    return [this] {
      ShowMessage(Q(texts::WaitingForAnotherWriteText(session_.file(), hooks_.subject)));
      // The write blocks this thread until the other one ends: the status line is painted now.
      hooks_.pane->window()->repaint();
    };
  }

  const QString& last_message() const { return last_message_; }
  QMessageBox* message_box() const { return message_box_; }

 private:
  void Undo() {
    const TableOutcome outcome = session_.Undo(OnWait());
    if (outcome.restore_offer) {
      AskToRestore(outcome);
    } else {
      ShowOutcome(outcome);
    }
    hooks_.refresh();
  }

  // Asks whether to put back the old value of a change another program overwrote; restores on
  // yes, writes nothing on no.
  void AskToRestore(const TableOutcome& question) {
    ShowMessage(Q(question.text));
    const server_tables::OverwrittenChange agreed = *question.restore_offer;
    message_box_ = OpenUndoQuestion(hooks_.pane->window(), Q(question.text),
                                    Q(texts::kRestoreAnywayButton), [this, agreed] {
                                      ShowOutcome(session_.RestoreOverwritten(agreed, OnWait()));
                                      hooks_.refresh();
                                    });
  }

  Session& session_;
  Hooks hooks_;
  QString last_message_;
  QPointer<QMessageBox> message_box_;
};

}  // namespace pelorin::browser::qt
