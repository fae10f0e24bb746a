/*
 * Draws the damaged-slot mark. LayOutDamagedMark splits the box into a label strip along the
 * bottom and a cross area above it. DrawDamagedMark measures the label in the current font, draws
 * the cross with a 2-pixel pen and writes the label in the same colour.
 */
#include "browser/win32/damaged_mark.h"

#include <algorithm>

namespace pelorin::win32::pictures {
namespace {

constexpr int kInset = 8;  // the cross keeps this far from the box's edges and from the label
constexpr int kLabelGap = 2;

}  // namespace

DamagedMarkParts LayOutDamagedMark(const RECT& box, int text_height) {
  DamagedMarkParts parts;
  // The label strip is one text height tall and sits 2 pixels above the box's bottom.
  parts.label =
      RECT{box.left, box.bottom - kLabelGap - text_height, box.right, box.bottom - kLabelGap};
  // The cross ends 2 pixels above the label, but at least one pixel below its own top, so a box
  // too short for both gets a flat cross rather than an inverted one; box 0 to 40 with 16-pixel
  // text gives the label 22 to 38 and the cross 8 to 20.
  const int cross_bottom = std::max<int>(box.top + kInset + 1, parts.label.top - kLabelGap);
  parts.cross = RECT{box.left + kInset, box.top + kInset, box.right - kInset, cross_bottom};
  return parts;
}

void DrawDamagedMark(HDC dc, const RECT& box, std::wstring_view label, COLORREF colour) {
  SIZE text{};
  GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &text);
  const DamagedMarkParts parts = LayOutDamagedMark(box, text.cy);
  // The pen is made on each call and deleted once it is deselected.
  HPEN pen = CreatePen(PS_SOLID, 2, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, parts.cross.left, parts.cross.top, nullptr);
  LineTo(dc, parts.cross.right, parts.cross.bottom);
  MoveToEx(dc, parts.cross.right, parts.cross.top, nullptr);
  LineTo(dc, parts.cross.left, parts.cross.bottom);
  SelectObject(dc, old);
  DeleteObject(pen);
  RECT label_box = parts.label;
  SetTextColor(dc, colour);
  DrawTextW(dc, label.data(), static_cast<int>(label.size()), &label_box,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace pelorin::win32::pictures
