// The numbers of the item view's controls, its list's columns and its windows' classes, which
// the end-to-end test reads from outside as it reads the rest of the window (control_ids.h).
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

enum ItemControlId : int {
  // Children of the main window.
  kMonstersSwitch = 501,
  kItemsSwitch,
  kItemPane,
  kItemPicturesStrip,
  // Children of the item pane.
  kItemsHeading = 511,
  kItemTableName,
  kOpenItemTableButton,
  kItemFilterEdit,
  kItemsMissingOnlyButton,
  kItemList,
  kSetLooksButton,
  kItemUndoButton,
  kItemHint,
  // Children of the strip under the grid: the captions in kItemArchives' order, then the line.
  kBagPictureCaption = 531,
  kGroundPictureCaption,
  kWornPictureCaption,
  kItemsOfPictureText,
  // Children of the Looks change's confirmation, beside IDOK and IDCANCEL.
  kLooksConfirmText = 541,
  kOldLooksLabel,
  kNewLooksLabel,
  kBagHeading,
  kGroundHeading,
  kWornHeading,
};

// The item list's columns, left to right.
enum ItemListColumn : int { kItemPosition, kItemName, kItemStdMode, kItemLooks, kItemPicture };

inline constexpr wchar_t kItemPaneClass[] = L"PelorinItemPane";
inline constexpr wchar_t kItemPicturesClass[] = L"PelorinItemPictures";
inline constexpr wchar_t kLooksChangeDialogClass[] = L"PelorinLooksChangeDialog";

}  // namespace pelorin::win32::pictures
