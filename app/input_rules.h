// What the two input boxes let the user type, and how a box's text is tidied when it loses the
// keyboard focus.
#pragma once

#include <string_view>

#include "app/layout.h"
#include "app/text.h"

namespace pelorin {

// A typed character: control characters (below 32) always pass; of the rest only the ASCII minus
// sign and the digits are kept.
bool AcceptsTypedCharacter(char32_t character);

// What a paste puts into a one-line box: the pasted text up to its first line break (CR or LF).
std::u16string_view PastedLine(std::u16string_view pasted);

// The integer at the start of a text: blanks (0x09 to 0x0D, 0x20) skipped, an optional sign, then
// decimal digits up to the first other character; no digits gives 0. Saturates at 64 bits.
long long ReadLeadingInteger(std::string_view text);

// The text a box shows after losing the focus: the integer clamped to 16 bits (ShortInteger) or
// 32 bits (Integer), and "" in place of "0". Boxes without a rule keep their text.
GbkText NormalisedText(InputRule rule, std::string_view text);

struct FocusLossEdit {
  bool changed = false;
  GbkText text;   // the box's text afterwards
  int caret = 0;  // the caret position afterwards (only meaningful when changed)
};
// Applies NormalisedText and the caret rule: a changed text puts the caret where the selection
// began, at most at the end of the new text; an unchanged text leaves the box alone.
FocusLossEdit NormaliseOnFocusLoss(InputRule rule, std::string_view text, int selectionStart);

}  // namespace pelorin
