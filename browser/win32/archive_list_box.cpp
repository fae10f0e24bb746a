/*
 * Fills, refreshes and paints the owner-drawn list of archives. FillArchiveList and
 * UpdateArchiveItem keep one string per entry in the entries' order, so a row of the list box is
 * the index of the same entry that DrawArchiveItem is later given for that row. The stored strings
 * are not what gets drawn: each item is painted again from its entry. Both filling functions
 * switch redrawing off around their changes and repaint the box once at the end.
 */
#include "browser/win32/archive_list_box.h"

#include <algorithm>
#include <string>

#include "browser/state/path_text.h"
#include "browser/texts/failure_texts.h"
#include "browser/texts/texts.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {

void FillArchiveList(HWND list, const std::vector<browser::ArchiveListEntry>& entries,
                     std::optional<std::size_t> current) {
  // Redrawing stays off while the box is reset and refilled, so it paints once, at the
  // invalidation below, instead of once per added string.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const browser::ArchiveListEntry& entry : entries) {
    const std::wstring line = Wide(browser::texts::ArchiveLine(entry));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // With no current entry, -1 clears the selection.
  SendMessageW(list, LB_SETCURSEL,
               current ? static_cast<WPARAM>(*current) : static_cast<WPARAM>(-1), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void UpdateArchiveItem(HWND list, const std::vector<browser::ArchiveListEntry>& entries,
                       std::size_t row) {
  // A row past the entries has nothing to show, so the list is left as it is.
  if (row >= entries.size()) return;
  // The selection and the first visible row are read before the string is deleted, because
  // deleting and inserting can move both; they are put back after the insertion.
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  const std::wstring line = Wide(browser::texts::ArchiveLine(entries[row]));
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_DELETESTRING, row, 0);
  SendMessageW(list, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Two lines of text plus 8 pixels, matching the 3-pixel insets above and below in DrawArchiveItem;
// a 16-pixel line gives 40.
int ArchiveItemHeight(int line_height) { return 2 * line_height + 8; }

void DrawArchiveItem(const DRAWITEMSTRUCT& item,
                     const std::vector<browser::ArchiveListEntry>& entries, HFONT first_line,
                     HFONT second_line) {
  HDC dc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // The background is filled first, so an item with no entry still gets it.
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty list with the focus sends -1, and an ID past the entries also has nothing to draw, so
  // these get only the background and the focus rectangle.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries.size()) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    return;
  }
  const browser::ArchiveListEntry& entry = entries[item.itemID];
  // An unreadable entry's name stays grey even when selected, while the detail line follows the
  // selection's colour.
  const COLORREF main_colour = !entry.readable() ? GetSysColor(COLOR_GRAYTEXT)
                               : selected        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                 : GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF detail_colour =
      selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(dc, TRANSPARENT);
  RECT top = item.rcItem, bottom = item.rcItem;
  top.left += 6;
  bottom.left += 6;
  top.right -= 4;
  bottom.right -= 4;
  // The item is split at its vertical middle: the name line in the top half and the file or
  // failure line in the bottom half, both inset 6 pixels on the left and 4 on the right.
  const int middle = (item.rcItem.top + item.rcItem.bottom) / 2;
  top.top += 3;
  top.bottom = middle;
  bottom.top = middle;
  bottom.bottom -= 3;

  const std::wstring line = Wide(browser::texts::ArchiveLine(entry));
  std::wstring detail, warning;
  if (entry.readable()) {
    // Only the picture file's name is shown, without its folder, and of several warnings only the
    // first.
    detail = Wide(browser::PathToUtf8(entry.info->picture_file.filename()));
    if (!entry.info->warning_facts.empty()) {
      warning = Wide(browser::texts::FailureText(entry.info->warning_facts.front()));
    }
  } else {
    detail = Wide(browser::texts::FailureText(entry.failure));
  }
  // The list box's font is kept and selected back before returning.
  HGDIOBJ old = SelectObject(dc, first_line);
  SetTextColor(dc, main_colour);
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &top,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, second_line);
  SetTextColor(dc, detail_colour);
  constexpr UINT kDetailFormat =
      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  DrawTextW(dc, detail.c_str(), static_cast<int>(detail.size()), &bottom, kDetailFormat);
  if (!warning.empty()) {
    // The system's own warning sign (fonts often lack the character), then the warning.
    SIZE file_name{};
    GetTextExtentPoint32W(dc, detail.c_str(), static_cast<int>(detail.size()), &file_name);
    // The sign is as tall as the lower half, but no more than the text height plus 2: a 20-pixel
    // half with 16-pixel text gives 18.
    const int sign = std::min<int>(bottom.bottom - bottom.top, file_name.cy + 2);
    RECT rest = bottom;
    // The sign starts half its size after the file name's full measured width: a name 120 wide and
    // a sign of 18 put it 129 pixels in.
    rest.left += file_name.cx + sign / 2;
    // When the sign would not fit before the right edge, neither the sign nor the warning is
    // drawn.
    if (rest.left + sign < rest.right) {
      DrawIconEx(dc, rest.left, (bottom.top + bottom.bottom - sign) / 2,
                 LoadIconW(nullptr, IDI_WARNING), sign, sign, 0, nullptr, DI_NORMAL);
      // The warning text begins a quarter of the sign's size after the sign.
      rest.left += sign + sign / 4;
      DrawTextW(dc, warning.c_str(), static_cast<int>(warning.size()), &rest, kDetailFormat);
    }
  }
  SelectObject(dc, old);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace pelorin::win32::pictures
