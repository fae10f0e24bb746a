// The item list beside the archive list: the button that opens the server's item table, the
// filter box, the button that keeps only items without a bag picture, the list (sorted by a
// click on a column's header), and the buttons that set the selected item's Looks to the
// selected picture's index and undo it. Under the grid it shows the selected Looks in the three
// item archives and the items that use it.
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
#include "browser/qt/item_list_model.h"
#include "browser/qt/item_pictures_strip.h"
#include "browser/qt/table_pane_actions.h"
#include "browser/state/remembered_state.h"
#include "browser/tables/item_session.h"

namespace pelorin::browser::qt {

class ItemPane : public QWidget {
  Q_OBJECT
 public:
  ItemPane(BrowserModel& model, SettingsStore& settings, QWidget* parent = nullptr);

  // Opens the command line's item table, else the one remembered from the last run.
  void Start(const std::optional<std::filesystem::path>& command_line = std::nullopt);
  // Opens a table and remembers it; a refusal is shown. False when it did not open.
  bool OpenTable(const std::filesystem::path& file);
  void AskForTable();
  void ReloadTable();
  // "设为此物品的外观": the confirmation, then the write.
  void SetLooksOfSelectedItem();
  // "撤销": asks first, naming the change and whether this window made it, then undoes.
  void UndoLastChange();
  // Reads the table again when another program changed it on disk (the window asks every few
  // seconds while nothing is open over it).
  void CheckDisk();

  // What the window tells the pane: the folder's archives or the selected picture changed.
  void ArchivesChanged();
  void PictureSelectionChanged();

  // The three pictures of the selected Looks and its items, which the window places under the
  // grid.
  ItemPicturesStrip* picturesStrip() const { return strip_; }

  ItemSession& session() { return session_; }
  ItemListModel* listModel() const { return list_model_; }
  QTableView* list() const { return list_; }
  QLineEdit* filterBox() const { return filter_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* missingOnlyButton() const { return missing_only_; }
  QPushButton* setLooksButton() const { return set_looks_; }
  QPushButton* undoButton() const { return undo_; }
  QLabel* tableLabel() const { return table_label_; }
  // "显示 339 / 426", or that nothing matches the filter.
  QLabel* countLabel() const { return count_; }
  const QString& lastMessage() const { return actions_.last_message(); }
  QMessageBox* messageBox() const { return actions_.message_box(); }

 signals:
  void statusMessage(const QString& text);

 private:
  void OnRowChosen(const QModelIndex& current);
  void Refresh();
  void SelectListRow();
  void UpdateButtons();

  BrowserModel& model_;
  SettingsStore& settings_;
  ItemSession session_;
  ItemListModel* list_model_;
  QLabel* table_label_;
  QLabel* hint_;
  QPushButton* open_;
  QLineEdit* filter_;
  QPushButton* missing_only_;
  QLabel* count_;
  QTableView* list_;
  QPushButton* set_looks_;
  QPushButton* undo_;
  ItemPicturesStrip* strip_;
  TablePaneActions<ItemSession> actions_;
  bool refreshing_ = false;
};

}  // namespace pelorin::browser::qt
