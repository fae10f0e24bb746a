/*
 * Maps a key-down message to a window shortcut. The tests run in order, so Ctrl+O always wins, and
 * Enter goes to the go-to box before the grid. Esc is swallowed whether or not Ctrl is held. Any
 * other message, WM_SYSKEYDOWN included, gives none.
 */
#include "browser/win32/shortcuts.h"

namespace pelorin::win32::pictures {

std::optional<Shortcut> ShortcutFor(UINT message, WPARAM key, bool control_down, bool in_text_box,
                                    bool in_go_to_box, bool in_grid) {
  if (message != WM_KEYDOWN) return std::nullopt;
  if (control_down && key == 'O') return Shortcut::OpenFolder;
  if (control_down && key == 'C' && !in_text_box) return Shortcut::CopyCode;
  if (!control_down && key == VK_RETURN && in_go_to_box) return Shortcut::GoTo;
  if (!control_down && key == VK_RETURN && in_grid) return Shortcut::CopyCode;
  if (key == VK_ESCAPE) return Shortcut::Swallow;
  return std::nullopt;
}

}  // namespace pelorin::win32::pictures
