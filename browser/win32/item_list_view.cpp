/*
 * Serves an owner-data (virtual) report list view from an ItemSession. The list holds only a row
 * count. Each cell's text and colours are asked for through LVN_GETDISPINFO and NM_CUSTOMDRAW,
 * which map a row of the list through session.shown() to an index into session.rows().
 * CreateItemList adds the five columns once, and SizeItemList fits their widths and the row height
 * to a DPI. FillItemList runs after the session's rows, filter, order or selection change; it
 * resets the count, the selection and the header's sort arrow. SortColumnOf ties header clicks to
 * the session's sort columns.
 */
#include "browser/win32/item_list_view.h"

#include <algorithm>
#include <string>

#include "browser/tables/item_texts.h"
#include "browser/tables/monster_texts.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/window_dpi.h"

namespace pelorin::win32::pictures {
namespace {

// Colours for cells of rows that are not selected: red text where the bag picture is missing, grey
// text for a NULL Looks.
constexpr COLORREF kMissingText = RGB(0xB0, 0x20, 0x20);
constexpr COLORREF kNullText = RGB(0x80, 0x80, 0x80);
// The fixed columns' widths at 96 DPI, as ItemListColumn orders them (the name's is unused).
constexpr int kColumnWidths[] = {62, 0, 44, 48, 84};
// The name column never gets narrower than this at 96 DPI, even when the columns then overflow the
// list's width.
constexpr int kSmallestNameWidth = 60;

// Maps a row of the list, which is an index into the shown rows, to the session's row. It is null
// when the index is past the shown rows, and callers then answer with empty text or the default
// drawing.
const browser::ItemRow* RowAt(const browser::ItemSession& session, std::size_t shown_row) {
  if (shown_row >= session.shown().size()) return nullptr;
  return &session.rows()[session.shown()[shown_row]];
}

// The picture column has text only when the bag picture is missing, because DrawItemListPart draws
// the picture itself otherwise. An unknown column gets empty text.
std::string CellText(const browser::ItemRow& row, int column) {
  namespace texts = browser::texts;
  switch (column) {
    case kItemPosition:
      return std::to_string(row.position);
    case kItemName:
      return row.name;
    case kItemStdMode:
      return texts::MonsterCodeText(row.std_mode);
    case kItemLooks:
      return texts::ItemLooksText(row);
    case kItemPicture:
      return row.BagPictureMissing() ? std::string(texts::kPictureMissing) : std::string();
    default:
      return {};
  }
}

// The column is inserted at index `column` with subitem `column`, so list columns and the kItem*
// constants stay the same numbers. The width of 50 is only a start, and SizeItemList replaces it.
void AddColumn(HWND list, int column, std::string_view title, int format) {
  std::wstring text = Wide(title);
  LVCOLUMNW added{};
  added.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
  added.fmt = format;
  added.cx = 50;
  added.pszText = text.data();
  added.iSubItem = column;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&added));
}

// Puts the sort arrow on the header. Every column has both arrows cleared, and the one whose sort
// column equals the session's gets an up or down arrow by the session's direction.
void ShowOrder(HWND list, const browser::ItemSession& session) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  for (int column = kItemPosition; column <= kItemPicture; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    // HDI_FORMAT is read first so the alignment bits survive; only the arrow bits are replaced.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (SortColumnOf(column) == session.sort_column()) {
      item.fmt |= session.sort_descending() ? HDF_SORTDOWN : HDF_SORTUP;
    }
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace

// LVS_OWNERDATA keeps no items in the list, only the count FillItemList sets. LVS_SINGLESEL
// matches the session's single selected item.
HWND CreateItemList(HWND parent, int id, HINSTANCE instance, HFONT font) {
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                  LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                              0, 0, 10, 10, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  namespace texts = browser::texts;
  AddColumn(list, kItemPosition, texts::kPositionColumn, LVCFMT_RIGHT);
  AddColumn(list, kItemName, texts::kNameColumn, LVCFMT_LEFT);
  AddColumn(list, kItemStdMode, texts::kStdModeColumn, LVCFMT_RIGHT);
  AddColumn(list, kItemLooks, texts::kLooksColumn, LVCFMT_RIGHT);
  AddColumn(list, kItemPicture, texts::kPictureColumn, LVCFMT_LEFT);
  return list;
}

void SizeItemList(HWND list, int width, int line_height, int dpi) {
  // The room besides the columns is the vertical scroll bar plus 4 pixels. For example, at 96 DPI
  // with a 17-pixel scroll bar, fixed ends at 21 + 62 + 44 + 48 + 84 = 259.
  int fixed = GetSystemMetrics(SM_CXVSCROLL) + 4;
  for (int column = kItemPosition; column <= kItemPicture; ++column) {
    if (column == kItemName) continue;
    const int column_width = ScaleForDpi(kColumnWidths[column], dpi);
    fixed += column_width;
    SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), column_width);
  }
  // Continuing the example, a 400-pixel list gives the name 141 pixels, and a 300-pixel list would
  // give 41, which is raised to the 60-pixel floor.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, kItemName,
               std::max(ScaleForDpi(kSmallestNameWidth, dpi), width - fixed));
  // A row is as tall as its small image list: one pixel wide, so that no room is kept for an
  // icon in the first column.
  const int row_height = std::max(browser::kMonsterIconSide + 6, line_height + 8);
  HIMAGELIST rows = ImageList_Create(1, row_height, ILC_COLOR32, 0, 1);
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
      SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rows)));
  // The list returns the image list it replaces instead of destroying it, so each call destroys
  // the previous one here.
  if (old != nullptr) ImageList_Destroy(old);
}

void FillItemList(HWND list, const browser::ItemSession& session) {
  // LVSICF_NOSCROLL keeps the scroll position when the count changes, so refiltering does not jump
  // to the top.
  SendMessageW(list, LVM_SETITEMCOUNT, session.shown().size(), LVSICF_NOSCROLL);
  LVITEMW cleared{};
  cleared.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 applies the state to every row, and with state zero it clears all selection and
  // focus. A row whose index now names another item therefore loses its old mark before the
  // session's selection is set again.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&cleared));
  // Selecting here raises LVN_ITEMCHANGED; ItemPane sets refreshing_ around this call so that
  // notice is not taken as the user's choice.
  if (const auto row = session.selected_shown_row()) {
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, *row, reinterpret_cast<LPARAM>(&selected));
    SendMessageW(list, LVM_ENSUREVISIBLE, *row, FALSE);
  }
  ShowOrder(list, session);
  // The virtual list keeps no text, so the whole list is invalidated to ask for every cell again.
  InvalidateRect(list, nullptr, TRUE);
}

// The picture column, and any other index, gives none, and ItemPane::SortByColumn then does
// nothing.
std::optional<browser::ItemColumn> SortColumnOf(int list_column) {
  switch (list_column) {
    case kItemPosition:
      return browser::ItemColumn::Position;
    case kItemName:
      return browser::ItemColumn::Name;
    case kItemStdMode:
      return browser::ItemColumn::StdMode;
    case kItemLooks:
      return browser::ItemColumn::Looks;
    default:
      return std::nullopt;
  }
}

// At most cchTextMax characters, the terminator included, are copied into the list's buffer, so
// longer text is cut. A row past the shown rows gets an empty string.
void AnswerItemText(NMLVDISPINFOW& asked, const browser::ItemSession& session) {
  if ((asked.item.mask & LVIF_TEXT) == 0 || asked.item.pszText == nullptr ||
      asked.item.cchTextMax <= 0) {
    return;
  }
  const browser::ItemRow* row = RowAt(session, static_cast<std::size_t>(asked.item.iItem));
  const std::wstring text = row ? Wide(CellText(*row, asked.item.iSubItem)) : std::wstring();
  lstrcpynW(asked.item.pszText, text.c_str(), asked.item.cchTextMax);
}

// Asks for item and then subitem notices; only the subitem stage draws, and every other stage gets
// the default.
LRESULT DrawItemListPart(NMLVCUSTOMDRAW& draw, browser::ItemSession& session) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const browser::ItemRow* row = RowAt(session, static_cast<std::size_t>(draw.nmcd.dwItemSpec));
  if (row == nullptr) return CDRF_DODEFAULT;
  HWND list = draw.nmcd.hdr.hwndFrom;
  const bool selected = (SendMessageW(list, LVM_GETITEMSTATE, draw.nmcd.dwItemSpec, LVIS_SELECTED) &
                         LVIS_SELECTED) != 0;
  // A selected row keeps the list's own colours; others show NULL grey and a missing bag picture
  // red. A colour set for one cell stays for the next, so each cell sets its own.
  if (draw.iSubItem != kItemPicture || row->BagPictureMissing()) {
    if (selected) return CDRF_DODEFAULT;
    // The picture column reaches this branch only when its bag picture is missing, so the red
    // never falls on a cell that holds a picture.
    draw.clrText = draw.iSubItem == kItemLooks && !row->looks ? kNullText
                   : draw.iSubItem == kItemPicture            ? kMissingText
                                                              : GetSysColor(COLOR_WINDOWTEXT);
    // CDRF_NEWFONT makes the list draw this cell with the clrText just set.
    return CDRF_NEWFONT;
  }
  // The small bag picture, drawn over the cell's background: the selection's colour is the
  // highlight while the list has the focus, else the face colour.
  RECT cell{};
  // LVM_GETSUBITEMRECT reads the subitem from top and the part wanted from left, then writes the
  // cell's rectangle into the same RECT.
  cell.top = draw.iSubItem;
  cell.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, draw.nmcd.dwItemSpec, reinterpret_cast<LPARAM>(&cell));
  const int back = !selected ? COLOR_WINDOW : GetFocus() == list ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
  FillRect(draw.nmcd.hdc, &cell, GetSysColorBrush(back));
  if (const auto icon = session.Icon(*row);
      icon != nullptr && icon->state == archive::SlotState::Picture) {
    const DevicePixels pixels = OverCheckerboard(*icon, 4);
    // The picture sits 4 pixels in from the cell's left and is centred vertically.
    DrawPixels(draw.nmcd.hdc, cell.left + 4, (cell.top + cell.bottom - pixels.height) / 2, pixels);
  }
  // CDRF_SKIPDEFAULT stops the list from drawing anything over this cell, so it shows only the
  // background and picture drawn here.
  return CDRF_SKIPDEFAULT;
}

}  // namespace pelorin::win32::pictures
