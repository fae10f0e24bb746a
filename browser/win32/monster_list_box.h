// The monster list: an owner-drawn list box with one row per monster shown (position, name,
// code, small picture), NULL codes grey, shared codes bold on yellow, and "没有这张图片" in red
// where the code shows no picture. Each item keeps its line as text for screen readers.
#pragma once

#include <windows.h>

#include "browser/tables/monster_session.h"

namespace pelorin::win32::pictures {

// The list box's styles beside WS_CHILD and WS_VISIBLE.
inline constexpr DWORD kMonsterListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                                           LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;

// The four columns' left edges and the right edge, for a list `width` pixels wide at `dpi`.
struct MonsterColumns {
  int position, name, code, picture, right;
};
MonsterColumns ColumnsFor(int width, int dpi);

int MonsterItemHeight(int line_height);
// Refills the list box with the rows the session shows and selects the selected monster.
void FillMonsterList(HWND list, const browser::MonsterSession& session);
// One row, its columns laid out for `dpi`.
void DrawMonsterItem(const DRAWITEMSTRUCT& item, const browser::MonsterSession& session, HFONT font,
                     HFONT bold_font, int dpi);
// The column captions over the list, drawn in `strip` at `dpi`.
void DrawMonsterHeader(HDC dc, const RECT& strip, HFONT font, int dpi);

}  // namespace pelorin::win32::pictures
