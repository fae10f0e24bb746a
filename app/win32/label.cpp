/*
 * Paints label windows itself. Each WM_PAINT fills the client rectangle with the button-face
 * colour. When a ControlRecord is found in GWLP_USERDATA, it then draws the window text in the
 * font kept in the extra window slot and in the record's colour. WM_SETFONT and WM_SETTEXT change
 * what the next paint uses and invalidate the window, so the new font or text shows. Wrapped
 * labels get their line breaks from WrapText, measured with the selected font; single-line labels
 * are drawn once across the whole rectangle.
 */
#include "app/win32/label.h"

#include <string>

#include "app/layout.h"
#include "app/text_wrap.h"
#include "app/win32/window_class.h"

namespace pelorin::win32 {
namespace {

// This is a byte offset into the extra window memory, which RegisterLabelClass sizes to one
// LONG_PTR, so offset 0 holds the HFONT; it reads as null until WM_SETFONT stores one.
constexpr int kFontSlot = 0;

// The reinterpret_casts below between wchar_t and char16_t buffers rely on both being 16-bit
// units.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows texts are UTF-16");

UINT AlignFormat(const ControlRecord& label) {
  // DT_NOPREFIX draws an ampersand literally instead of as an accelerator underline, DT_SINGLELINE
  // keeps each DrawTextW call to one line, and anything not centred is left-aligned because
  // DT_LEFT is 0.
  return DT_NOPREFIX | DT_SINGLELINE | (label.align == HorizontalAlign::Centre ? DT_CENTER : 0);
}

// A wrapped label: lines broken by the program's one line-breaking rule, each drawn from the top
// edge one character height below the last; CR LF starts a new line.
void DrawWrapped(HDC dc, const ControlRecord& label, const std::wstring& text, RECT area) {
  // WrapText calls this to learn each candidate piece's pixel width in the selected font, and
  // compares it with the client width to choose breaks.
  auto measure = [dc](std::u16string_view piece) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(piece.data()),
                          static_cast<int>(piece.size()), &size);
    return static_cast<int>(size.cx);
  };
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The step is at least 1, so each drawn line moves the top down and the loop below always
  // advances.
  const int lineStep = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
  std::u16string_view whole(reinterpret_cast<const char16_t*>(text.data()), text.size());
  RECT line = area;
  for (const std::u16string& piece : WrapText(whole, area.right - area.left, measure)) {
    // For example, with a 40-pixel area and 16-pixel lines, lines start at 0, 16 and 32; the third
    // is cut off at the window's edge, and a fourth, which would start at 48, is not drawn.
    if (line.top >= area.bottom) break;
    line.bottom = line.top + lineStep;
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(piece.c_str()), static_cast<int>(piece.size()),
              &line, AlignFormat(label));
    line.top = line.bottom;
  }
}

void Paint(HWND label) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  RECT area;
  GetClientRect(label, &area);
  // The button-face colour is looked up now, so a change of system colours shows at once.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // A null record leaves a label that only shows the background.
  const auto* record =
      reinterpret_cast<const ControlRecord*>(GetWindowLongPtrW(label, GWLP_USERDATA));
  if (record != nullptr) {
    int length = GetWindowTextLengthW(label);
    // The buffer has one extra unit for the terminator that GetWindowTextW writes; the resize then
    // drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(label, kFontSlot));
    // Without a stored font, the stock GUI font is used; the previous object is kept so it can be
    // selected back before EndPaint.
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // The text is drawn without its own background, so the button-face fill shows between the
    // glyphs.
    SetBkMode(dc, TRANSPARENT);
    const Rgb colour = record->textColour;
    SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
    if (record->lines == LineMode::Wrapped) {
      DrawWrapped(dc, *record, text, area);
    } else {
      // One line, vertically centred; CR and LF do not break it.
      DrawTextW(dc, text.c_str(), length, &area, AlignFormat(*record) | DT_VCENTER);
    }
    SelectObject(dc, previous);
  }
  EndPaint(label, &paint);
}

LRESULT CALLBACK LabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      KeepCreationPointer(label, lParam);
      break;
    case WM_SETFONT:
      // The handle is only stored here, not destroyed, and WM_GETFONT returns the same value.
      SetWindowLongPtrW(label, kFontSlot, static_cast<LONG_PTR>(wParam));
      // The low word of lParam is WM_SETFONT's redraw flag.
      if (LOWORD(lParam)) InvalidateRect(label, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(label, kFontSlot);
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole rectangle
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint that the invalidation causes
      // reads the new text.
      LRESULT result = DefWindowProcW(label, message, wParam, lParam);
      InvalidateRect(label, nullptr, TRUE);
      return result;
    }
    case WM_PAINT:
      Paint(label);
      return 0;
  }
  return DefWindowProcW(label, message, wParam, lParam);
}

}  // namespace

bool RegisterLabelClass(HINSTANCE instance) {
  WNDCLASSEXW type = WindowClass(instance, LabelProcedure, kLabelClass);
  // This reserves one LONG_PTR of extra window memory, the slot that kFontSlot addresses.
  type.cbWndExtra = sizeof(LONG_PTR);
  return RegisterWindowClass(type);
}

}  // namespace pelorin::win32
