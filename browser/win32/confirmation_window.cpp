/*
 * The modal window shared by the change confirmations. CreateConfirmation registers the class and
 * makes a popup centred on its owner, AddConfirmationChild adds texts and buttons, and
 * RunConfirmation runs a local message loop until the procedure marks the Confirmation done. The
 * procedure finds the Confirmation passed at creation in GWLP_USERDATA, paints the framed pictures
 * and marks from it and writes the answer into it, so the state must stay alive until
 * RunConfirmation has destroyed the window.
 */
#include "browser/win32/confirmation_window.h"

#include "app/win32/window_class.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

// The frame is always drawn; the picture only when the thumbnail holds one, so a null or
// non-picture thumbnail leaves an empty frame.
void PaintPicture(HDC dc, const FramedPicture& framed) {
  FrameRect(dc, &framed.box, GetSysColorBrush(COLOR_BTNSHADOW));
  const browser::Thumbnail* picture = framed.picture.get();
  if (picture == nullptr || picture->state != archive::SlotState::Picture) return;
  // The pixels are centred in the box by their own width and height.
  const DevicePixels pixels = OverCheckerboard(*picture);
  DrawPixels(dc, (framed.box.left + framed.box.right - pixels.width) / 2,
             (framed.box.top + framed.box.bottom - pixels.height) / 2, pixels);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) KeepCreationPointer(window, lparam);
  auto* state = reinterpret_cast<Confirmation*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before the user data holds the state get the default handling.
  if (state == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      // Only OK and Cancel end the window; IsDialogMessageW in the loop turns Enter and Esc into
      // these commands.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        state->confirmed = LOWORD(wparam) == IDOK;
        state->done = true;
      }
      return 0;
    case WM_CLOSE:
      // Closing from the caption ends the window without confirming, since confirmed stays false.
      state->done = true;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      for (const FramedPicture& framed : state->pictures) PaintPicture(dc, framed);
      HGDIOBJ old_font = SelectObject(dc, state->font);
      SetBkMode(dc, TRANSPARENT);
      // Each mark is taken as a copy, since DrawTextW needs a rectangle it may change.
      for (auto [box, text] : state->marks) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      SelectObject(dc, old_font);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

HWND CreateConfirmation(HWND owner, HINSTANCE instance, const wchar_t* type, std::string_view title,
                        SIZE size, Confirmation& state) {
  WNDCLASSEXW kind{};
  kind.cbSize = sizeof kind;
  kind.lpfnWndProc = Procedure;
  kind.hInstance = instance;
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  kind.lpszClassName = type;
  // A class already registered by an earlier confirmation of the same type is reused.
  if (RegisterClassExW(&kind) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, size.cx, size.cy};
  // The client size grows into the full window size for this style, so the client area is exactly
  // `size`.
  AdjustWindowRectEx(&frame, style, FALSE, extended);
  RECT owner_box{};
  GetWindowRect(owner, &owner_box);
  const int frame_width = frame.right - frame.left, frame_height = frame.bottom - frame.top;
  // The window is centred on the owner's window rectangle, and the state's address is passed as
  // the creation parameter.
  return CreateWindowExW(extended, type, Wide(title).c_str(), style,
                         (owner_box.left + owner_box.right - frame_width) / 2,
                         (owner_box.top + owner_box.bottom - frame_height) / 2, frame_width,
                         frame_height, owner, nullptr, instance, &state);
}

HWND AddConfirmationChild(HWND parent, const wchar_t* kind, std::string_view text, DWORD style,
                          int id, const RECT& box, HFONT font) {
  HWND child = CreateWindowExW(0, kind, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, box.left,
                               box.top, box.right - box.left, box.bottom - box.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  // The font is set without a redraw; RunConfirmation shows the window later.
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

bool RunConfirmation(HWND owner, HWND confirmation, HWND focus, Confirmation& state) {
  // Modal: the owner takes no input until the answer is given.
  EnableWindow(owner, FALSE);
  ShowWindow(confirmation, SW_SHOW);
  SetFocus(focus);
  MSG message;
  bool quit = false;
  // The loop takes every message of the thread, not only the confirmation's; IsDialogMessageW
  // gives Tab, Enter and Esc their dialog handling.
  while (!state.done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW answers 0 for WM_QUIT and -1 on error; both end the loop, but only WM_QUIT is
    // remembered.
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!IsDialogMessageW(confirmation, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The owner is enabled before the confirmation is destroyed, so the activation goes back to the
  // owner rather than to another window.
  EnableWindow(owner, TRUE);
  SetActiveWindow(owner);
  DestroyWindow(confirmation);
  // The WM_QUIT this loop took is posted again with its exit code, so the main loop ends too.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  // A quit counts as not confirmed, whatever was answered.
  return state.confirmed && !quit;
}

}  // namespace pelorin::win32::pictures
