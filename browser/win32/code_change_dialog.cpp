#include "browser/win32/code_change_dialog.h"

#include <commctrl.h>

#include <string>

#include "app/win32/window_class.h"
#include "browser/tables/monster_texts.h"
#include "browser/win32/monster_control_ids.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/font_metrics.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

constexpr int kMargin = 12;
constexpr int kBox = kConfirmPictureSide + 8;
constexpr int kArrow = 48;
constexpr int kButtonWidth = 88;

struct DialogState {
  std::shared_ptr<const browser::Thumbnail> old_picture;
  std::shared_ptr<const browser::Thumbnail> new_picture;
  RECT old_box{}, new_box{};
  HFONT font = nullptr;
  bool done = false;
  bool confirmed = false;
};

void PaintPicture(HDC dc, const RECT& box, const browser::Thumbnail* picture) {
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  if (picture == nullptr || picture->state != archive::SlotState::Picture) return;
  const DevicePixels pixels = OverCheckerboard(*picture);
  DrawPixels(dc, (box.left + box.right - pixels.width) / 2,
             (box.top + box.bottom - pixels.height) / 2, pixels);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) KeepCreationPointer(window, lparam);
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (state == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        state->confirmed = LOWORD(wparam) == IDOK;
        state->done = true;
      }
      return 0;
    case WM_CLOSE:
      state->done = true;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PaintPicture(dc, state->old_box, state->old_picture.get());
      PaintPicture(dc, state->new_box, state->new_picture.get());
      HGDIOBJ old_font = SelectObject(dc, state->font);
      SetBkMode(dc, TRANSPARENT);
      RECT arrow{state->old_box.right, state->old_box.top, state->new_box.left,
                 state->old_box.bottom};
      DrawTextW(dc, L"→", 1, &arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old_font);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

HWND AddChild(HWND parent, const wchar_t* kind, std::string_view text, DWORD style, int id,
              const RECT& box, HFONT font) {
  HWND child = CreateWindowExW(0, kind, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, box.left,
                               box.top, box.right - box.left, box.bottom - box.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace

bool ConfirmCodeChange(HWND owner, HINSTANCE instance, HFONT font,
                       const browser::CodeChangeProposal& proposal,
                       std::shared_ptr<const browser::Thumbnail> old_picture,
                       std::shared_ptr<const browser::Thumbnail> new_picture) {
  static const bool registered = [instance] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = kCodeChangeDialogClass;
    return RegisterClassExW(&type) != 0;
  }();
  if (!registered) return false;

  DialogState state{std::move(old_picture), std::move(new_picture)};
  state.font = font;
  const int line = LineHeight(owner, font);
  const int control = line + 10;
  const int width = 2 * kMargin + 2 * kBox + kArrow;
  int y = kMargin;
  const RECT text{kMargin, y, width - kMargin, y + 3 * line};
  y = text.bottom + kMargin;
  state.old_box = RECT{kMargin, y, kMargin + kBox, y + kBox};
  state.new_box = RECT{width - kMargin - kBox, y, width - kMargin, y + kBox};
  y += kBox + 4;
  const RECT old_caption{kMargin, y, kMargin + kBox, y + 2 * line};
  const RECT new_caption{width - kMargin - kBox, y, width - kMargin, y + 2 * line};
  y += 2 * line + kMargin;
  const RECT cancel{width - kMargin - kButtonWidth, y, width - kMargin, y + control};
  const RECT ok{cancel.left - 8 - kButtonWidth, y, cancel.left - 8, y + control};
  const int height = y + control + kMargin;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, style, FALSE, extended);
  RECT owner_box{};
  GetWindowRect(owner, &owner_box);
  const int frame_width = frame.right - frame.left, frame_height = frame.bottom - frame.top;
  const std::wstring title = Wide(browser::texts::ConfirmChangeTitle());
  HWND dialog = CreateWindowExW(extended, kCodeChangeDialogClass, title.c_str(), style,
                                (owner_box.left + owner_box.right - frame_width) / 2,
                                (owner_box.top + owner_box.bottom - frame_height) / 2, frame_width,
                                frame_height, owner, nullptr, instance, &state);
  if (dialog == nullptr) return false;
  namespace texts = browser::texts;
  AddChild(dialog, WC_STATICW, texts::ConfirmChangeText(proposal), SS_LEFT | SS_NOPREFIX,
           kConfirmText, text, font);
  AddChild(dialog, WC_STATICW, texts::OldPictureCaption(proposal), SS_CENTER | SS_NOPREFIX,
           kOldPictureCaption, old_caption, font);
  AddChild(dialog, WC_STATICW, texts::NewPictureCaption(proposal), SS_CENTER | SS_NOPREFIX,
           kNewPictureCaption, new_caption, font);
  HWND confirm =
      AddChild(dialog, WC_BUTTONW, texts::kOkButton, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, ok, font);
  AddChild(dialog, WC_BUTTONW, texts::kCancelButton, WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, cancel,
           font);

  // Modal: the owner takes no input until the answer is given.
  EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(confirm);
  MSG message;
  bool quit = false;
  while (!state.done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!IsDialogMessageW(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  EnableWindow(owner, TRUE);
  SetActiveWindow(owner);
  DestroyWindow(dialog);
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  return state.confirmed && !quit;
}

}  // namespace pelorin::win32::pictures
