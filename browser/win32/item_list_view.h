// The item list: a list view in report style with one row per item shown (位置, 名称, 类型, 外观,
// 图片), read from the ItemSession as it is drawn; NULL Looks grey, "没有这张图片" in red where
// the bag shows no picture, the small bag picture otherwise; the header shows the order.
#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <optional>

#include "browser/tables/item_session.h"
#include "browser/win32/item_control_ids.h"

namespace pelorin::win32::pictures {

HWND CreateItemList(HWND parent, int id, HINSTANCE instance, HFONT font);
// The fixed columns' widths for `dpi`, the name taking what is left of `width`; the rows tall
// enough for a small picture and a line of `line_height`.
void SizeItemList(HWND list, int width, int line_height, int dpi);
// Shows as many rows as the session shows, the selected item selected and in view, and the
// order on the header.
void FillItemList(HWND list, const browser::ItemSession& session);
// The column a header click sorts by; none for the picture column.
std::optional<browser::ItemColumn> SortColumnOf(int list_column);
// The row's text the list asks for (LVN_GETDISPINFO).
void AnswerItemText(NMLVDISPINFOW& asked, const browser::ItemSession& session);
// Draws the colours and the pictures (NM_CUSTOMDRAW); the answer to give.
LRESULT DrawItemListPart(NMLVCUSTOMDRAW& draw, browser::ItemSession& session);

}  // namespace pelorin::win32::pictures
