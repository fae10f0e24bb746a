// Breaking a label's text into lines that fit its width: at blanks and between Chinese
// characters, with a line break wherever the text has one. A run of Latin letters and digits
// (a word) is never split; a word wider than the label stands on a line of its own and is cut
// off when drawn. No line ends with an opening quotation mark or bracket and none starts with
// closing punctuation: “mon1.wzl” and “Data” stay whole, and "，" or "：" stays with what it
// follows. Both window layers draw their wrapped labels by this one rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// The width of a piece of text in pixels, as the font draws it.
using MeasureText = std::function<int(std::u16string_view)>;

// Characters that may not end a line (opening quotation marks and brackets) and characters that
// may not start one (closing quotation marks, brackets and punctuation).
bool OpensPunctuation(char16_t c);
bool ClosesPunctuation(char16_t c);

// `text` uses LF (or CR LF) for its own line breaks.
std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const MeasureText& measure);

}  // namespace pelorin
