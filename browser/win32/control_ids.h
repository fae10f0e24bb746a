// The numbers of the picture browser's controls and the questions its grid answers. Other
// programs on the same desktop (accessibility tools, the end-to-end test) read the grid through
// these messages, since its cells are drawn rather than made of windows.
#pragma once

#include <windows.h>

namespace pelorin::win32::pictures {

// The class of the browser's main window, by which other programs find it.
inline constexpr wchar_t kPicturesWindowClass[] = L"PelorinPicturesWindow";

enum ControlId : int {
  kOpenFolderButton = 101,
  kTableLabel,
  kTableCombo,
  kGoToLabel,
  kGoToEdit,
  kGoToButton,
  kArchivesHeading,
  kArchiveList,
  kPictureGrid,
  kSlotCountText,
  kPictureView,
  kPictureDetailsText,
  kCodeCaption,
  kCodeText,
  kBlockDetailsText,
  kCopyButton,
  kPlayButton,
  kZoomLabel,
  kZoomCombo,
  kStatusText,
  kOpenFileButton,
  kPreviousFrameButton,
  kNextFrameButton,
  kSpeedLabel,
  kSpeedCombo,
  kBackgroundLabel,
  kBackgroundCombo,
};

// The picture's context menu, sent to the main window as WM_COMMAND.
enum MenuCommand : int {
  kExportPictureCommand = 201,
  kCopyPictureCommand,
};

// Sent to the grid. Each answers -1 when there is nothing to tell.
// The first cell on screen.
inline constexpr UINT kGridFirstVisible = WM_APP + 0x20;
// wParam: a cell's index; answers its centre in the grid's client area as x | y << 16 while the
// whole cell is on screen.
inline constexpr UINT kGridCellCentre = WM_APP + 0x21;
// wParam: a cell's index; the code whose block begins there (the cell carries the block's
// mark), else -1.
inline constexpr UINT kGridBlockStart = WM_APP + 0x22;
// The selected cell.
inline constexpr UINT kGridSelection = WM_APP + 0x23;
// How many cells of the last painting showed a finished thumbnail (a picture, an empty slot
// or a damaged one) rather than waiting for it.
inline constexpr UINT kGridCellsDrawn = WM_APP + 0x24;

// Sent to the picture pane: its scroll position, x | y << 16 (0 | 0 while the picture fits).
inline constexpr UINT kPictureViewScroll = WM_APP + 0x40;

}  // namespace pelorin::win32::pictures
