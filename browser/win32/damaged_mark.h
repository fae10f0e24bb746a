// How a damaged slot shows in its grid cell: a red cross over the picture box, with the
// "damaged" label in a strip of its own below the cross, so that neither covers the other.
#pragma once

#include <windows.h>

#include <string_view>

namespace pelorin::win32::pictures {

struct DamagedMarkParts {
  RECT cross;  // the cross's two lines go corner to corner of this
  RECT label;  // the label is centred in this
};

// The parts in a picture box for a label `text_height` pixels high.
DamagedMarkParts LayOutDamagedMark(const RECT& box, int text_height);

// Draws the mark in `box` with the device context's font.
void DrawDamagedMark(HDC dc, const RECT& box, std::wstring_view label, COLORREF colour);

}  // namespace pelorin::win32::pictures
