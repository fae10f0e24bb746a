/*
 * Turns a control record into a native child window. KindOf picks the window class and the kind's
 * own styles, and CreateControlWindow adds the shared styles, the control number as child id, and
 * a creation parameter for painted classes. After creation the window gets its font from the
 * layer's font cache. Edit boxes, buttons and group boxes then get the subclass that gives them
 * their behaviour. No WS_VISIBLE is added, so each created window starts hidden.
 */
#include "app/win32/control_windows.h"

#include <string>

#include "app/win32/edit_box.h"
#include "app/win32/group_box.h"
#include "app/win32/label.h"
#include "app/win32/picture_box.h"
#include "app/win32/push_button.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_layer.h"

namespace pelorin::win32 {
namespace {

struct WindowKind {
  const wchar_t* windowClass;
  DWORD style;
  DWORD extendedStyle;
};

WindowKind KindOf(const ControlRecord& control) {
  switch (control.kind) {
    case ControlKind::EditBox: {
      // One line, scrolling sideways, centred, in a sunken border; no scroll bars.
      DWORD style = ES_AUTOHSCROLL | (control.align == HorizontalAlign::Centre ? ES_CENTER : 0);
      if (control.input == InputRule::ReadOnly) style |= ES_READONLY;
      return {L"EDIT", style, WS_EX_CLIENTEDGE};
    }
    case ControlKind::Button:
      // A plain push button, never the default button, whose title may wrap.
      return {L"BUTTON", BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE, 0};
    case ControlKind::GroupBox:
      return {L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, 0};
    case ControlKind::Label:
      return {kLabelClass, 0, 0};
    case ControlKind::PicBox:
      return {kPictureBoxClass, 0, 0};
  }
  // Reached only for a kind value outside the listed enumerators; a plain static window is the
  // fallback.
  return {L"STATIC", 0, 0};
}

}  // namespace

HWND CreateControlWindow(Win32Layer& layer, const ControlRecord& control, HWND parent) {
  WindowKind kind = KindOf(control);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
  if (control.tabStop) style |= WS_TABSTOP;
  if (!control.enabled) style |= WS_DISABLED;
  std::wstring text = WideFromUtf8(control.text);
  // Painted classes find their record (a label) or their picture (the picture box) through the
  // creation parameter.
  void* parameter = nullptr;
  // The const_cast only fits the void* creation parameter; a picture box showing anything other
  // than the banner gets null.
  if (control.kind == ControlKind::Label) parameter = const_cast<ControlRecord*>(&control);
  if (control.kind == ControlKind::PicBox && control.picture == Picture::Banner) {
    parameter = const_cast<BannerPicture*>(&layer.Banner());
  }
  HWND created = CreateWindowExW(kind.extendedStyle, kind.windowClass, text.c_str(), style,
                                 control.left, control.top, control.width, control.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.number)),
                                 layer.Instance(), parameter);
  // A failed creation returns before any font or subclass is applied.
  if (created == nullptr) return nullptr;
  // FALSE asks for no redraw, since the window is still hidden.
  SendMessageW(created, WM_SETFONT,
               reinterpret_cast<WPARAM>(layer.ControlFonts().For(control.font)), FALSE);
  switch (control.kind) {
    case ControlKind::EditBox:
      // A maxLength of 0 or less leaves the edit control's own default limit in place.
      if (control.maxLength > 0) SendMessageW(created, EM_LIMITTEXT, control.maxLength, 0);
      SubclassEditBox(layer, created, control);
      break;
    case ControlKind::Button:
      SubclassPushButton(layer, created, control);
      break;
    case ControlKind::GroupBox:
      SubclassGroupBox(created);
      break;
    case ControlKind::Label:
    case ControlKind::PicBox:
      break;
  }
  return created;
}

}  // namespace pelorin::win32
