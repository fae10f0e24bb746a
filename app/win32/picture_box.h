// The picture box window class: the button-face colour everywhere, with its picture drawn by the
// fit rule on top.
#pragma once

#include <windows.h>

namespace pelorin::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"PelorinPictureBox";

// The box's BannerPicture (or null for an empty box) is passed as the creation parameter.
bool RegisterPictureBoxClass(HINSTANCE instance);

}  // namespace pelorin::win32
