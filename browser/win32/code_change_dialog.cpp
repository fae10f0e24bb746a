/*
 * Lays out and runs the confirmation of a code change on the shared confirmation window. The
 * layout runs top to bottom in client pixels from the font's line height: three lines of
 * explanation, then the two picture boxes with an arrow between them, then their two-line
 * captions, then OK and Cancel at the right. The pictures and the arrow are painted from `state`,
 * and the texts and buttons are child controls. The window reads `state` until RunConfirmation
 * returns, so `state` must outlive it.
 */
#include "browser/win32/code_change_dialog.h"

#include <commctrl.h>

#include <string>

#include "browser/tables/monster_texts.h"
#include "browser/win32/confirmation_window.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/monster_control_ids.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kMargin = 12;
// Each box is the largest picture plus 8, leaving 4 pixels around a picture centred in its frame.
constexpr int kBox = kConfirmPictureSide + 8;
// The width of the space between the two boxes, where the arrow is drawn.
constexpr int kArrow = 48;
constexpr int kButtonWidth = 88;

}  // namespace

bool ConfirmCodeChange(HWND owner, HINSTANCE instance, HFONT font,
                       const browser::CodeChangeProposal& proposal,
                       std::shared_ptr<const browser::Thumbnail> old_picture,
                       std::shared_ptr<const browser::Thumbnail> new_picture) {
  Confirmation state;
  state.font = font;
  const int line = LineHeight(owner, font);
  // Buttons are one line plus 10 pixels tall.
  const int control = line + 10;
  // Two margins, two boxes and the arrow: 24 + 416 + 48 gives 488 pixels.
  const int width = 2 * kMargin + 2 * kBox + kArrow;
  int y = kMargin;
  const RECT text{kMargin, y, width - kMargin, y + 3 * line};
  y = text.bottom + kMargin;
  const RECT old_box{kMargin, y, kMargin + kBox, y + kBox};
  const RECT new_box{width - kMargin - kBox, y, width - kMargin, y + kBox};
  state.pictures = {{old_box, std::move(old_picture)}, {new_box, std::move(new_picture)}};
  state.marks = {{RECT{old_box.right, old_box.top, new_box.left, old_box.bottom}, L"→"}};
  y += kBox + 4;
  const RECT old_caption{kMargin, y, kMargin + kBox, y + 2 * line};
  const RECT new_caption{width - kMargin - kBox, y, width - kMargin, y + 2 * line};
  y += 2 * line + kMargin;
  const RECT cancel{width - kMargin - kButtonWidth, y, width - kMargin, y + control};
  // OK sits 8 pixels to the left of Cancel, and both are aligned to the right margin.
  const RECT ok{cancel.left - 8 - kButtonWidth, y, cancel.left - 8, y + control};
  const int height = y + control + kMargin;

  namespace texts = browser::texts;
  HWND dialog = CreateConfirmation(owner, instance, kCodeChangeDialogClass,
                                   texts::ConfirmChangeTitle(), SIZE{width, height}, state);
  // Without a window, the change counts as not confirmed.
  if (dialog == nullptr) return false;
  AddConfirmationChild(dialog, WC_STATICW, texts::ConfirmChangeText(proposal),
                       SS_LEFT | SS_NOPREFIX, kConfirmText, text, font);
  AddConfirmationChild(dialog, WC_STATICW, texts::OldPictureCaption(proposal),
                       SS_CENTER | SS_NOPREFIX, kOldPictureCaption, old_caption, font);
  AddConfirmationChild(dialog, WC_STATICW, texts::NewPictureCaption(proposal),
                       SS_CENTER | SS_NOPREFIX, kNewPictureCaption, new_caption, font);
  // OK is the default push button and takes the focus first, so Enter confirms.
  HWND confirm = AddConfirmationChild(dialog, WC_BUTTONW, texts::kOkButton,
                                      WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, ok, font);
  AddConfirmationChild(dialog, WC_BUTTONW, texts::kCancelButton, WS_TABSTOP | BS_PUSHBUTTON,
                       IDCANCEL, cancel, font);
  return RunConfirmation(owner, dialog, confirm, state);
}

}  // namespace pelorin::win32::pictures
