// How large the right pane draws the picture: a whole zoom the user picks, or "fit", which
// makes the picture as large as the pane allows.
#pragma once

#include "browser/state/remembered_state.h"

namespace pelorin::browser {

// The whole zooms of the chooser, 1x up to this.
inline constexpr int kLargestZoom = 4;
// The chooser's "fit" entry, beside the whole zooms 1..kLargestZoom.
inline constexpr int kFitZoom = 0;

// The scale at which content of that size fits into the area: a whole number (so that pixels
// stay square and sharp) from 1 up to kLargestZoom when the content fits at least at its real
// size, else the fraction that shrinks it into the area. 1 for an empty content or area.
double FitScale(int content_width, int content_height, int area_width, int area_height);

// The scale for a zoom choice: the whole zoom itself, or FitScale for kFitZoom.
double ZoomScale(int zoom, int content_width, int content_height, int area_width, int area_height);

// The zoom chosen in the last run (1x when none, or one the chooser does not have, is stored).
int LoadPictureZoom(const SettingsStore& store);
void SavePictureZoom(SettingsStore& store, int zoom);

}  // namespace pelorin::browser
