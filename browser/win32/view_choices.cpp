/*
 * Fills combo boxes with entries whose item data hold their values, and reads or selects entries
 * by that data rather than by position. Each tooltip window is created for one tool, and its text
 * is changed later through the same owner and tool handles.
 */
#include "browser/win32/view_choices.h"

#include <commctrl.h>

#include <string>

#include "browser/pictures/picture_zoom.h"
#include "browser/pictures/play_run.h"
#include "browser/texts/view_texts.h"
#include "browser/win32/utf8_text.h"

namespace pelorin::win32::pictures {
namespace {

// Adds an entry with its value; returns its place.
LRESULT AddChoice(HWND combo, const std::wstring& text, int value) {
  // CB_ADDSTRING returns the index where the entry landed, so the item data and any selection use
  // that index rather than a loop counter.
  const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), value);
  return at;
}

TOOLINFOW ToolOf(HWND owner, HWND tool) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  // With TTF_IDISHWND the tool is named by its window handle; the same owner and handle pair finds
  // it again in SetToolTip.
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  return info;
}

}  // namespace

void FillSpeedChoices(HWND combo) {
  for (const int frames_per_second : browser::kFramesPerSecond) {
    const LRESULT at =
        AddChoice(combo, Wide(browser::texts::SpeedText(frames_per_second)), frames_per_second);
    // If no speed equals the default, nothing is selected.
    if (frames_per_second == browser::kDefaultFramesPerSecond) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
  }
}

void FillZoomChoices(HWND combo) {
  for (int zoom = 1; zoom <= browser::kLargestZoom; ++zoom) {
    AddChoice(combo, std::to_wstring(zoom) + L"×", zoom);
  }
  AddChoice(combo, Wide(browser::texts::kFitZoom), browser::kFitZoom);
  // Selects whatever entry sits at index 0.
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void FillBackgroundChoices(HWND combo, browser::PictureBackground chosen) {
  for (const browser::PictureBackground background : browser::kPictureBackgrounds) {
    const LRESULT at = AddChoice(combo, Wide(browser::texts::BackgroundName(background)),
                                 static_cast<int>(background));
    if (background == chosen) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

int ChosenValue(HWND combo, int none) {
  const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns CB_ERR, a negative value, when nothing is selected.
  if (at < 0) return none;
  return static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void ChooseValue(HWND combo, int value) {
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT at = 0; at < count; ++at) {
    // The first matching entry wins.
    if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) == value) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      return;
    }
  }
}

HWND AddToolTip(HWND owner, HWND tool, HINSTANCE instance) {
  HWND tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                  nullptr, instance, nullptr);
  // Setting a maximum width lets long tips wrap onto several lines.
  SendMessageW(tooltips, TTM_SETMAXTIPWIDTH, 0, 360);
  TOOLINFOW info = ToolOf(owner, tool);
  // TTF_SUBCLASS makes the tooltip watch the tool's mouse messages itself, so the owner does not
  // have to relay them.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // Starts with empty text, which shows no tip until SetToolTip supplies one.
  info.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  return tooltips;
}

void SetToolTip(HWND tooltips, HWND owner, HWND tool, std::string_view utf8) {
  // A tooltip window that was never created is ignored.
  if (tooltips == nullptr) return;
  const std::wstring text = Wide(utf8);
  TOOLINFOW info = ToolOf(owner, tool);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tooltips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace pelorin::win32::pictures
