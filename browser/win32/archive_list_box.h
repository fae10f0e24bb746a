// The left pane: the folder's archives in an owner-drawn list box, two lines each (the name,
// format and count; then the file, or why the archive cannot be read), unreadable ones grey.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "browser/pictures/archive_list.h"

namespace pelorin::win32::pictures {

// The list box's styles beside WS_CHILD and WS_VISIBLE.
inline constexpr DWORD kArchiveListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                                           LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;

// Refills the list box (one string per entry, the first line's text) and selects `current`.
void FillArchiveList(HWND list, const std::vector<browser::ArchiveListEntry>& entries,
                     std::optional<std::size_t> current);
// Brings the string of the entry at `row` up to date, keeping the selection and the scrolling.
void UpdateArchiveItem(HWND list, const std::vector<browser::ArchiveListEntry>& entries,
                       std::size_t row);
// The height of an item for a font of `line_height` pixels.
int ArchiveItemHeight(int line_height);
void DrawArchiveItem(const DRAWITEMSTRUCT& item,
                     const std::vector<browser::ArchiveListEntry>& entries, HFONT first_line,
                     HFONT second_line);

}  // namespace pelorin::win32::pictures
