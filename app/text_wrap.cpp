#include "app/text_wrap.h"

namespace pelorin {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsWide(char16_t c) { return c >= 0x80; }

// The smallest units a line may end after: a run of blanks, one wide character, or a word.
std::vector<std::u16string_view> BreakUnits(std::u16string_view paragraph) {
  std::vector<std::u16string_view> pieces;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    std::size_t end = i + 1;
    if (IsBlank(paragraph[i])) {
      while (end < paragraph.size() && IsBlank(paragraph[end])) ++end;
    } else if (!IsWide(paragraph[i])) {
      while (end < paragraph.size() && !IsBlank(paragraph[end]) && !IsWide(paragraph[end])) ++end;
    }
    pieces.push_back(paragraph.substr(i, end - i));
    i = end;
  }
  return pieces;
}

// The pieces that a line may end after: break units, with an opening mark joined to what
// follows it and closing punctuation joined to what precedes it (never across blanks).
std::vector<std::u16string_view> Pieces(std::u16string_view paragraph) {
  std::vector<std::u16string_view> pieces;
  for (std::u16string_view unit : BreakUnits(paragraph)) {
    if (!pieces.empty() && !IsBlank(unit.front()) && !IsBlank(pieces.back().front()) &&
        (OpensPunctuation(pieces.back().back()) || ClosesPunctuation(unit.front()))) {
      // The two views lie next to each other in `paragraph`.
      pieces.back() = std::u16string_view(pieces.back().data(), pieces.back().size() + unit.size());
      continue;
    }
    pieces.push_back(unit);
  }
  return pieces;
}

std::u16string WithoutTrailingBlanks(std::u16string line) {
  while (!line.empty() && IsBlank(line.back())) line.pop_back();
  return line;
}

void WrapParagraph(std::u16string_view paragraph, int width, const MeasureText& measure,
                   std::vector<std::u16string>& lines) {
  std::u16string line;
  bool wrapped = false;  // blanks that open a wrapped line are dropped, not those of a paragraph
  for (std::u16string_view piece : Pieces(paragraph)) {
    if (IsBlank(piece.front())) {
      if (!(wrapped && line.empty())) line += piece;
      continue;
    }
    std::u16string candidate = line + std::u16string(piece);
    if (line.empty() || measure(WithoutTrailingBlanks(candidate)) <= width) {
      line = std::move(candidate);
      continue;
    }
    lines.push_back(WithoutTrailingBlanks(std::move(line)));
    line = std::u16string(piece);
    wrapped = true;
  }
  lines.push_back(WithoutTrailingBlanks(std::move(line)));
}

}  // namespace

bool OpensPunctuation(char16_t c) {
  static constexpr std::u16string_view kOpening = u"([{“‘（［｛〔【《〈「『〖";
  return kOpening.find(c) != std::u16string_view::npos;
}

bool ClosesPunctuation(char16_t c) {
  static constexpr std::u16string_view kClosing =
      u")]}!,.:;?”’）］｝〕】》〉」』〗，。、：；！？…";
  return kClosing.find(c) != std::u16string_view::npos;
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const MeasureText& measure) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(u'\n', start);
    std::u16string_view paragraph = text.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, width, measure, lines);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace pelorin
