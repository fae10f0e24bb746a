// The picture pane's drop-down choices (playing speed, zoom, background), each entry carrying
// its value as item data, and the tooltip that explains the table chooser's choice.
#pragma once

#include <windows.h>

#include <string_view>

#include "browser/pictures/picture_background.h"

namespace pelorin::win32::pictures {

// Fills the combo boxes and selects the first choice (the default speed for the speed box).
void FillSpeedChoices(HWND combo);
void FillZoomChoices(HWND combo);
void FillBackgroundChoices(HWND combo, browser::PictureBackground chosen);

// The item data of the combo box's selection; `none` when nothing is selected.
int ChosenValue(HWND combo, int none);
// Selects the entry whose item data is `value`; leaves the selection when there is none.
void ChooseValue(HWND combo, int value);

// A tooltip window for `tool`, a child of `owner`; its text is set with SetToolTip.
HWND AddToolTip(HWND owner, HWND tool, HINSTANCE instance);
void SetToolTip(HWND tooltips, HWND owner, HWND tool, std::string_view utf8);

}  // namespace pelorin::win32::pictures
