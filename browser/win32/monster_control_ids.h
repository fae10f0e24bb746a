// The numbers of the monster list's controls, and the confirmation's window class, which the
// end-to-end test reads from outside as it reads the rest of the window (control_ids.h).
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

enum MonsterControlId : int {
  // Children of the main window.
  kMonsterPane = 301,
  kMonsterWearersText,
  // Children of the monster pane.
  kMonstersHeading = 311,
  kMonsterTableName,
  kOpenMonsterTableButton,
  kMonsterFilterEdit,
  kMissingOnlyButton,
  kMonsterList,
  kSetCodeButton,
  kUndoButton,
  kMonsterHint,
  // Children of the confirmation, beside IDOK and IDCANCEL.
  kConfirmText = 401,
  kOldPictureCaption,
  kNewPictureCaption,
};

inline constexpr wchar_t kMonsterPaneClass[] = L"PelorinMonsterPane";
inline constexpr wchar_t kCodeChangeDialogClass[] = L"PelorinCodeChangeDialog";

}  // namespace pelorin::win32::pictures
