/*
 * The choice is stored as a name under one settings key. Loading matches the stored text against
 * the name of each chooser entry, so a missing or unknown value falls back to the checkerboard.
 */
#include "browser/pictures/picture_background.h"

#include <optional>
#include <string>

namespace pelorin::browser {
namespace {

constexpr std::string_view kKey = "picture/background";

std::string_view StoredName(PictureBackground background) {
  switch (background) {
    case PictureBackground::Checkerboard:
      return "checkerboard";
    case PictureBackground::Black:
      return "black";
    case PictureBackground::White:
      return "white";
  }
  // This is reached only for a value outside the enumeration, which is then stored as the
  // checkerboard.
  return "checkerboard";
}

}  // namespace

std::uint32_t BackgroundColour(PictureBackground background) {
  switch (background) {
    case PictureBackground::Black:
      return 0x000000;
    case PictureBackground::Checkerboard:
    case PictureBackground::White:
      // The checkerboard shares white, the colour of its light squares.
      return 0xFFFFFF;
  }
  return 0xFFFFFF;
}

PictureBackground LoadPictureBackground(const SettingsStore& store) {
  const std::optional<std::string> stored = store.Read(kKey);
  for (PictureBackground background : kPictureBackgrounds) {
    if (stored && *stored == StoredName(background)) return background;
  }
  return PictureBackground::Checkerboard;
}

void SavePictureBackground(SettingsStore& store, PictureBackground background) {
  store.Write(kKey, StoredName(background));
}

}  // namespace pelorin::browser
