/*
 * Builds and runs the modal confirmation for a Looks change. Every child rectangle is worked out
 * top to bottom before the window exists, so the size passed to CreateConfirmation already knows
 * whether there is an old row. The font and one box per picture go into the Confirmation state
 * rather than into child windows. The static texts and the OK and Cancel buttons are then added,
 * and RunConfirmation decides the result.
 */
#include "browser/win32/looks_change_dialog.h"

#include <commctrl.h>

#include <string>

#include "browser/tables/item_texts.h"
#include "browser/tables/monster_texts.h"
#include "browser/win32/confirmation_window.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/item_control_ids.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kMargin = 12;
constexpr int kGap = 8;
// Each picture cell is the largest picture side plus 8 pixels of room, so 104 pixels square.
constexpr int kBox = kLooksPictureSide + 8;
constexpr int kLabelWidth = 96;
constexpr int kButtonWidth = 88;
constexpr int kTextLines = 5;

}  // namespace

bool ConfirmLooksChange(HWND owner, HINSTANCE instance, HFONT font,
                        const browser::LooksChangeProposal& proposal,
                        const LooksPictures& old_pictures, const LooksPictures& new_pictures) {
  namespace texts = browser::texts;
  Confirmation state;
  state.font = font;
  const int line = LineHeight(owner, font);
  const int control = line + 10;
  const int columns_left = kMargin + kLabelWidth;
  // The label column, three boxes, the two gaps between them and both margins: 12 + 96 + 312 + 16
  // + 12 = 448 pixels.
  const int width = columns_left + 3 * kBox + 2 * kGap + kMargin;
  // The left edge of archive column i: 108 for column 0, 220 for column 1 and 332 for column 2.
  const auto column_left = [&](std::size_t i) {
    return columns_left + static_cast<int>(i) * (kBox + kGap);
  };

  int y = kMargin;
  // The proposal's text gets five lines across the full width inside the margins.
  const RECT text{kMargin, y, width - kMargin, y + kTextLines * line};
  y = text.bottom + kMargin;
  std::array<RECT, 3> headings{};
  for (std::size_t i = 0; i < headings.size(); ++i) {
    headings[i] = RECT{column_left(i), y, column_left(i) + kBox, y + line};
  }
  y += line + 4;
  // One row of pictures per Looks: the old one (when it has one) over the new one.
  RECT old_label{}, new_label{};
  // Each call places the row's label left of the first column, one gap short of it, then pushes a
  // box for all three entries, even null ones. It then moves y down by a box and a gap, so a
  // second row stacks under the first.
  const auto add_row = [&](RECT& label, const LooksPictures& pictures) {
    label = RECT{kMargin, y, columns_left - kGap, y + kBox};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      state.pictures.push_back(
          {RECT{column_left(i), y, column_left(i) + kBox, y + kBox}, pictures[i]});
    }
    y += kBox + kGap;
  };
  // old_label stays an empty RECT when there is no old Looks; the guard further down keeps it from
  // being used.
  if (proposal.old_looks) add_row(old_label, old_pictures);
  add_row(new_label, new_pictures);
  // The last row left a gap under itself; this turns that gap into a margin above the buttons.
  y += kMargin - kGap;
  const RECT cancel{width - kMargin - kButtonWidth, y, width - kMargin, y + control};
  // OK sits 8 pixels left of Cancel, and both are right-aligned at the dialog's inner edge.
  const RECT ok{cancel.left - 8 - kButtonWidth, y, cancel.left - 8, y + control};
  const int height = y + control + kMargin;

  HWND dialog = CreateConfirmation(owner, instance, kLooksChangeDialogClass, texts::kSetLooksButton,
                                   SIZE{width, height}, state);
  // Nothing else was created, so this counts as not confirmed.
  if (dialog == nullptr) return false;
  AddConfirmationChild(dialog, WC_STATICW, texts::ConfirmLooksText(proposal), SS_LEFT | SS_NOPREFIX,
                       kLooksConfirmText, text, font);
  for (std::size_t i = 0; i < headings.size(); ++i) {
    // Heading ids count up from kBagHeading in kItemArchives' order, the same order as the picture
    // columns.
    AddConfirmationChild(dialog, WC_STATICW, texts::ItemArchiveLabel(browser::kItemArchives[i]),
                         SS_CENTER | SS_NOPREFIX, kBagHeading + static_cast<int>(i), headings[i],
                         font);
  }
  if (proposal.old_looks) {
    AddConfirmationChild(dialog, WC_STATICW, texts::OldLooksLabel(*proposal.old_looks),
                         SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, kOldLooksLabel, old_label, font);
  }
  AddConfirmationChild(dialog, WC_STATICW, texts::NewLooksLabel(proposal.new_looks),
                       SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, kNewLooksLabel, new_label, font);
  // The OK button's handle is kept and passed to RunConfirmation along with the dialog.
  HWND confirm = AddConfirmationChild(dialog, WC_BUTTONW, texts::kOkButton,
                                      WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, ok, font);
  AddConfirmationChild(dialog, WC_BUTTONW, texts::kCancelButton, WS_TABSTOP | BS_PUSHBUTTON,
                       IDCANCEL, cancel, font);
  return RunConfirmation(owner, dialog, confirm, state);
}

}  // namespace pelorin::win32::pictures
