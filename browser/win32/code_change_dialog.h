// The confirmation of "设为此怪物的外观": the monster's name and position, old code -> new code,
// the code table used, and the old and the new picture side by side with their captions; modal
// over the main window. Enter confirms, Esc cancels.
#pragma once

#include <windows.h>

#include <memory>

#include "browser/pictures/thumbnail.h"
#include "browser/tables/code_change.h"

namespace pelorin::win32::pictures {

// The largest picture the confirmation shows; larger ones are shown smaller.
inline constexpr int kConfirmPictureSide = 200;

// True when the user confirmed. `old_picture` is null when the old code shows none (its
// caption says why).
bool ConfirmCodeChange(HWND owner, HINSTANCE instance, HFONT font,
                       const browser::CodeChangeProposal& proposal,
                       std::shared_ptr<const browser::Thumbnail> old_picture,
                       std::shared_ptr<const browser::Thumbnail> new_picture);

}  // namespace pelorin::win32::pictures
