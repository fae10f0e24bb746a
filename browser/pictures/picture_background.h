// What the right pane draws behind a picture's transparent pixels: a checkerboard, black as in
// the game, or white. The choice is remembered between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "browser/state/remembered_state.h"

namespace pelorin::browser {

enum class PictureBackground { Checkerboard, Black, White };

// The chooser's entries in order.
inline constexpr std::array kPictureBackgrounds{PictureBackground::Checkerboard,
                                                PictureBackground::Black, PictureBackground::White};

// The colour of a plain background as 0xRRGGBB (the checkerboard's light squares for it).
std::uint32_t BackgroundColour(PictureBackground background);

// The remembered choice; the checkerboard when none or an unknown one is stored.
PictureBackground LoadPictureBackground(const SettingsStore& store);
void SavePictureBackground(SettingsStore& store, PictureBackground background);

}  // namespace pelorin::browser
