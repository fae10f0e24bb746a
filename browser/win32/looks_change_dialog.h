// The confirmation of "设为此物品的外观": the item, its old and new Looks with what each archive
// holds there, and the three pictures (背包, 地面, 身上) of the old Looks over those of the new
// one; modal over the main window. Enter confirms, Esc cancels.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "browser/pictures/thumbnail.h"
#include "browser/tables/item_roster.h"

namespace pelorin::win32::pictures {

// The largest picture the confirmation shows; larger ones are shown smaller.
inline constexpr int kLooksPictureSide = 96;

// Each archive's picture, in kItemArchives' order; null where it shows none.
using LooksPictures = std::array<std::shared_ptr<const browser::Thumbnail>, 3>;

// True when the user confirmed. The old row is left out when the old Looks is NULL.
bool ConfirmLooksChange(HWND owner, HINSTANCE instance, HFONT font,
                        const browser::LooksChangeProposal& proposal,
                        const LooksPictures& old_pictures, const LooksPictures& new_pictures);

}  // namespace pelorin::win32::pictures
