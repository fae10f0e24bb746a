// The window's keyboard shortcuts, decided before a key reaches the focused control.
#pragma once

#include <windows.h>

#include <optional>

namespace pelorin::win32::pictures {

enum class Shortcut {
  CopyCode,    // Ctrl+C, except in a text box with text selected, where it copies that text;
               // Enter in the grid
  OpenFolder,  // Ctrl+O
  GoTo,        // Enter in the go-to box
  Swallow,     // Esc: nothing special happens, and no control gets it either
};

// The shortcut of a queued key message, if it is one.
// `in_text_box` is true for a text box that has some of its text selected.
std::optional<Shortcut> ShortcutFor(UINT message, WPARAM key, bool control_down, bool in_text_box,
                                    bool in_go_to_box, bool in_grid);

}  // namespace pelorin::win32::pictures
