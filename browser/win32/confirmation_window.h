// What the confirmations of a change share: a modal window over the main one with framed
// pictures and a few drawn marks (an arrow), its texts and buttons as child controls, Enter to
// confirm and Esc to cancel.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/pictures/thumbnail.h"

namespace pelorin::win32::pictures {

struct FramedPicture {
  RECT box{};
  std::shared_ptr<const browser::Thumbnail> picture;  // null: an empty frame
};

// What the window draws, and the answer once given.
struct Confirmation {
  std::vector<FramedPicture> pictures;
  std::vector<std::pair<RECT, std::wstring>> marks;  // texts drawn centred in their box
  HFONT font = nullptr;
  bool done = false;
  bool confirmed = false;
};

// Makes the window of class `type` (registered on first use) with a client area of `size`,
// centred over `owner`; null when it cannot be made.
HWND CreateConfirmation(HWND owner, HINSTANCE instance, const wchar_t* type, std::string_view title,
                        SIZE size, Confirmation& state);
// A child control of the confirmation.
HWND AddConfirmationChild(HWND parent, const wchar_t* kind, std::string_view text, DWORD style,
                          int id, const RECT& box, HFONT font);
// Shows the confirmation, keeping `owner` from input until it is answered, then destroys it.
// True when the user confirmed.
bool RunConfirmation(HWND owner, HWND confirmation, HWND focus, Confirmation& state);

}  // namespace pelorin::win32::pictures
