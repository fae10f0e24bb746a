/*
 * Lays out, fills and paints the owner-drawn monster list. ColumnsFor turns a width into column
 * edges. DrawMonsterItem and DrawMonsterHeader both call it, the header with the list's inner
 * width, so the captions line up with the row cells. FillMonsterList stores one text line per
 * shown row in the list box. Drawing maps each item id back through session.shown() to the row it
 * paints, so the list has to be refilled whenever shown() changes.
 */
#include "browser/win32/monster_list_box.h"

#include <algorithm>
#include <string>

#include "browser/tables/monster_texts.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

constexpr COLORREF kMissingText = RGB(0xB0, 0x20, 0x20);
constexpr COLORREF kNullText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kSharedCodeBack = RGB(0xFF, 0xF0, 0xB0);
constexpr int kPad = 4;

// Pads 4 pixels on each side and draws one line, centred vertically, ending in an ellipsis when
// the cell is too narrow. DT_NOPREFIX keeps an ampersand as it is.
void DrawCell(HDC dc, const std::string& utf8, RECT box, UINT align) {
  box.left += kPad;
  box.right -= kPad;
  const std::wstring text = Wide(utf8);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// A row's line as a screen reader reads it: "4 骷髅 176", "7 牛魔王 NULL 没有这张图片".
std::string ItemText(const browser::MonsterRow& row) {
  std::string text = std::to_string(row.position) + " " + row.name + " " +
                     browser::texts::MonsterCodeColumnText(row);
  // The note is appended only where the code shows no picture, matching the red text drawn in the
  // picture column.
  if (browser::PictureMissing(row.look)) text += " " + std::string(browser::texts::kPictureMissing);
  return text;
}

}  // namespace

// The columns are laid out from the right. Say the scaled widths are 96, 50 and 36 and the list is
// 300 wide: picture starts at 204, code at 154 and name at 36. Every edge is clamped at 0, and
// name never passes code, so a narrow list collapses columns to zero width instead of overlapping
// them. At width 100 the same widths give picture 4, code 0 and name 0.
MonsterColumns ColumnsFor(int width, int dpi) {
  MonsterColumns columns{};
  columns.right = width;
  columns.picture = std::max(width - ScaleForDpi(96, dpi), 0);
  columns.code = std::max(columns.picture - ScaleForDpi(50, dpi), 0);
  columns.position = 0;
  columns.name = std::min(ScaleForDpi(36, dpi), columns.code);
  return columns;
}

// A row is tall enough for the icon with 3 pixels above and below it, or for a text line with 8
// pixels of room, whichever is larger.
int MonsterItemHeight(int line_height) {
  return std::max(browser::kMonsterIconSide + 6, line_height + 8);
}

void FillMonsterList(HWND list, const browser::MonsterSession& session) {
  // Redraw is off during the refill, and the top index is saved first so the scroll position
  // survives LB_RESETCONTENT.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // Reserves room for all shown rows and about 32 bytes of text each.
  SendMessageW(list, LB_INITSTORAGE, session.shown().size(), session.shown().size() * 32);
  for (const std::size_t index : session.shown()) {
    const std::wstring line = Wide(ItemText(session.rows()[index]));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  const auto selected = session.selected_shown_row();
  // LB_GETTOPINDEX gives LB_ERR (-1) on failure, so it is clamped to 0. A missing selection passes
  // -1, which clears the list's selection.
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max<LRESULT>(top, 0)), 0);
  SendMessageW(list, LB_SETCURSEL,
               selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on does not repaint by itself, hence the invalidation.
  InvalidateRect(list, nullptr, TRUE);
}

void DrawMonsterItem(const DRAWITEMSTRUCT& item, const browser::MonsterSession& session, HFONT font,
                     HFONT bold_font, int dpi) {
  HDC dc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // For no item, or an id past the shown rows, only the background and the focus rectangle are
  // drawn, so an empty focused list still shows its focus.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= session.shown().size()) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    return;
  }
  const browser::MonsterRow& row = session.rows()[session.shown()[item.itemID]];
  const MonsterColumns columns = ColumnsFor(item.rcItem.right - item.rcItem.left, dpi);
  const int left = item.rcItem.left, top = item.rcItem.top, bottom = item.rcItem.bottom;
  const COLORREF text_colour = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, font);

  SetTextColor(dc, text_colour);
  DrawCell(dc, std::to_string(row.position),
           RECT{left + columns.position, top, left + columns.name, bottom}, DT_RIGHT);
  DrawCell(dc, row.name, RECT{left + columns.name, top, left + columns.code, bottom}, DT_LEFT);

  RECT code{left + columns.code, top, left + columns.picture, bottom};
  // The yellow shows only on unselected rows, so the highlight wins. The bold font is used either
  // way, so a shared code stands out when selected too.
  if (row.SharesCode() && !selected) {
    HBRUSH shared = CreateSolidBrush(kSharedCodeBack);
    FillRect(dc, &code, shared);
    DeleteObject(shared);
  }
  if (row.SharesCode()) SelectObject(dc, bold_font);
  // A NULL code is grey only when its row isn't selected.
  SetTextColor(dc, !row.code && !selected ? kNullText : text_colour);
  DrawCell(dc, browser::texts::MonsterCodeColumnText(row), code, DT_RIGHT);
  // The normal font comes back after the code cell, so the picture cell's text uses it.
  SelectObject(dc, font);

  const RECT picture{left + columns.picture, top, left + columns.right, bottom};
  if (browser::PictureMissing(row.look)) {
    SetTextColor(dc, selected ? text_colour : kMissingText);
    DrawCell(dc, std::string(browser::texts::kPictureMissing), picture, DT_LEFT);
  } else if (const auto icon = session.Icon(row)) {
    const DevicePixels pixels = OverCheckerboard(*icon, 4);
    DrawPixels(dc, picture.left + kPad, top + (bottom - top - pixels.height) / 2, pixels);
  }
  SelectObject(dc, old_font);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

void DrawMonsterHeader(HDC dc, const RECT& strip, HFONT font, int dpi) {
  namespace texts = browser::texts;
  // The list's border and scroll bar: the captions line up with the rows' cells.
  const int inner =
      strip.right - strip.left - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
  const MonsterColumns columns = ColumnsFor(inner, dpi);
  // Rows start inside the list's left border, so the captions start there too.
  const int left = strip.left + GetSystemMetrics(SM_CXEDGE);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawCell(dc, std::string(texts::kPositionColumn),
           RECT{left, strip.top, left + columns.name, strip.bottom}, DT_RIGHT);
  DrawCell(dc, std::string(texts::kNameColumn),
           RECT{left + columns.name, strip.top, left + columns.code, strip.bottom}, DT_LEFT);
  DrawCell(dc, std::string(texts::kCodeColumn),
           RECT{left + columns.code, strip.top, left + columns.picture, strip.bottom}, DT_RIGHT);
  DrawCell(dc, std::string(texts::kPictureColumn),
           RECT{left + columns.picture, strip.top, left + columns.right, strip.bottom}, DT_LEFT);
  SelectObject(dc, old);
}

}  // namespace pelorin::win32::pictures
