#include "app/win32/edit_box.h"

#include <commctrl.h>

#include <string>

#include "app/event.h"
#include "app/input_rules.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_layer.h"

namespace pelorin::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

bool HasTypingRule(const ControlRecord& control) {
  return control.input == InputRule::ShortInteger || control.input == InputRule::Integer;
}

std::wstring TextOf(HWND edit) {
  int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int read = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

// The clipboard's text, or nothing when it holds none.
std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = locked;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A paste puts only the clipboard's first line into the box; the typing limit still applies.
void PasteFirstLine(HWND edit) {
  if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return;
  std::wstring pasted = ClipboardText(edit);
  std::u16string_view line =
      PastedLine(std::u16string_view(reinterpret_cast<const char16_t*>(pasted.data()), pasted.size()));
  std::wstring kept(reinterpret_cast<const wchar_t*>(line.data()), line.size());
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

// Tidies the text of an input box that has lost the focus; a replaced text raises one change
// event, with the caret where the selection began.
void Normalise(Win32Layer& layer, HWND edit, const ControlRecord& control) {
  DWORD selectionStart = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), 0);
  FocusLossEdit result = NormaliseOnFocusLoss(control.input, GbkFromWide(TextOf(edit)),
                                              static_cast<int>(selectionStart));
  if (!result.changed) return;
  layer.ReplaceText(edit, WideFromGbk(result.text));
  SendMessageW(edit, EM_SETSEL, result.caret, result.caret);
  layer.Raise(control.number, event::kTextChanged);
}

LRESULT CALLBACK EditBoxProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR reference) {
  auto& layer = *reinterpret_cast<Win32Layer*>(reference);
  const ControlRecord* control = layer.ControlOf(edit);
  switch (message) {
    case WM_CHAR:
      // Characters below 32 (Backspace, the clipboard shortcuts) always pass; of the rest only
      // digits and the minus sign reach the box.
      if (control != nullptr && HasTypingRule(*control) &&
          !AcceptsTypedCharacter(static_cast<char32_t>(wParam))) {
        return 0;
      }
      break;
    case WM_PASTE:
      PasteFirstLine(edit);
      return 0;
    case WM_SETFOCUS: {
      LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      if (control != nullptr) layer.Raise(control->number, event::kGotFocus);
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
      if (control != nullptr) {
        if (HasTypingRule(*control)) Normalise(layer, edit, *control);
        layer.Raise(control->number, event::kLostFocus);
      }
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, EditBoxProcedure, kSubclassId);
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void SubclassEditBox(Win32Layer& layer, HWND edit, const ControlRecord&) {
  SetWindowSubclass(edit, EditBoxProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(&layer));
}

}  // namespace pelorin::win32
