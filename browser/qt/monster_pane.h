// The monster list beside the archive list: the button that opens the server's monster table,
// the filter box, the button that keeps only monsters without a picture, the list itself, and
// the buttons that set the selected monster's code to the selected picture's and undo it. It
// draws what the MonsterSession holds and shows the monster's pictures in the grid.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "browser/model/browser_model.h"
#include "browser/qt/monster_list_model.h"
#include "browser/qt/qt_convert.h"
#include "browser/qt/table_pane_actions.h"
#include "browser/state/remembered_state.h"
#include "browser/tables/monster_session.h"

namespace pelorin::browser::qt {

class MonsterPane : public QWidget {
  Q_OBJECT
 public:
  MonsterPane(BrowserModel& model, SettingsStore& settings, QWidget* parent = nullptr);

  // Opens the command line's table, else the one remembered from the last run.
  void Start(const std::optional<std::filesystem::path>& command_line);
  // Opens a table and remembers it; a refusal is shown. False when it did not open.
  bool OpenTable(const std::filesystem::path& file);
  void AskForTable();
  void ReloadTable();
  // "设为此怪物的外观": the confirmation, then the write.
  void SetCodeOfSelectedMonster();
  // "撤销": asks first, naming the change and whether this window made it, then undoes.
  void UndoLastChange();
  // Reads the table again when another program changed it on disk (the window asks every few
  // seconds while nothing is open over it).
  void CheckDisk();
  // A mistake on the command line (a --monsters without its table).
  void ShowCommandLineProblem(const std::string& text) { actions_.ShowProblem(Q(text), false); }

  // What the window tells the pane: the folder's archives, the code table or the selected
  // picture changed.
  void ArchivesChanged();
  void CodeTableChanged();
  void PictureSelectionChanged();

  // "使用此外观的怪物：…", which the window places under the grid.
  QLabel* wearersLabel() const { return wearers_; }

  MonsterSession& session() { return session_; }
  MonsterListModel* listModel() const { return list_model_; }
  QTableView* list() const { return list_; }
  QLineEdit* filterBox() const { return filter_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* missingOnlyButton() const { return missing_only_; }
  QPushButton* setCodeButton() const { return set_code_; }
  QPushButton* undoButton() const { return undo_; }
  QLabel* tableLabel() const { return table_label_; }
  // "显示 339 / 426", or that nothing matches the filter.
  QLabel* countLabel() const { return count_; }
  // The last text shown on the status line or in a message box.
  const QString& lastMessage() const { return actions_.last_message(); }
  // The message box shown last, while it is open.
  QMessageBox* messageBox() const { return actions_.message_box(); }

 signals:
  void statusMessage(const QString& text);

 private:
  void OnRowChosen(const QModelIndex& current);
  // The list drawn again from the session, with its selection, and the buttons.
  void Refresh();
  void SelectListRow();
  void UpdateButtons();

  BrowserModel& model_;
  SettingsStore& settings_;
  MonsterSession session_;
  MonsterListModel* list_model_;
  QLabel* table_label_;
  QLabel* hint_;
  QPushButton* open_;
  QLineEdit* filter_;
  QPushButton* missing_only_;
  QLabel* count_;
  QTableView* list_;
  QPushButton* set_code_;
  QPushButton* undo_;
  QLabel* wearers_;
  TablePaneActions<MonsterSession> actions_;
  bool refreshing_ = false;
};

}  // namespace pelorin::browser::qt
