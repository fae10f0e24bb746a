// The message boxes the table panes open: a refusal (which may offer to read the table again)
// and the question whether to undo a change another program overwrote. Each box is open
// without blocking the window and deletes itself when closed.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

namespace pelorin::browser::qt {

// A warning with the refusal's text, and its details (the library's own words, in English) behind
// the box's details button when there are any. With `on_reload`, the text ends with
// `reload_question` and the box's default button reads the table again.
QMessageBox* OpenProblemBox(QWidget* window, const QString& text, const QString& details,
                            const QString& reload_question, std::function<void()> on_reload);

// A question titled "撤销": `yes` calls `on_yes`; "取消", the default, does nothing.
QMessageBox* OpenUndoQuestion(QWidget* window, const QString& text, const QString& yes,
                              std::function<void()> on_yes);

}  // namespace pelorin::browser::qt
