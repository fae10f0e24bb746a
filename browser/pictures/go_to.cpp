/*
 * Text from the go-to box passes through three steps in order: ParseGoTo turns it into an index, a
 * code or a problem; ResolveGoTo maps that to an archive and picture, using the open archive for
 * an index or the code table for a code; CheckGoToPlace then tests the place against the slot
 * count of the archive it names, and when it cannot be shown, fills a GoToFailure with whatever is
 * known.
 */
#include "browser/pictures/go_to.h"

#include <string>

namespace pelorin::browser {
namespace {

// The text with full-width digits, "＃" and the ideographic space made ASCII; other bytes kept.
std::string NarrowText(std::string_view text) {
  std::string narrow;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // The three-byte UTF-8 sequences EF BC 90 to EF BC 99 are the full-width digits, and the third
    // byte less 0x90 gives the digit's value, so "１" (EF BC 91) becomes "1". The bounds check
    // keeps all three bytes inside the text.
    if (i + 2 < text.size() && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x90 &&
        byte(2) <= 0x99) {  // U+FF10 .. U+FF19
      narrow += static_cast<char>('0' + (byte(2) - 0x90));
      // Together with the loop's own step, this moves past all three bytes.
      i += 2;
    } else if (i + 2 < text.size() && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) == 0x83) {
      narrow += '#';  // U+FF03
      i += 2;
    } else if (i + 2 < text.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
      narrow += ' ';  // U+3000
      i += 2;
    } else {
      narrow += text[i];
    }
  }
  return narrow;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Up to 18 decimal digits fit an int64 without overflow.
constexpr std::size_t kMostDigits = 18;

}  // namespace

GoToRequest ParseGoTo(std::string_view utf8_text) {
  const std::string narrow = NarrowText(utf8_text);
  // The text is narrowed first, so an ideographic space is trimmed just like an ASCII one.
  std::string_view text = Trim(narrow);
  if (text.empty()) return GoToProblem::Empty;
  const bool is_code = text.front() == '#';
  // The text is trimmed again so that "# 176" reads the same as "#176".
  if (is_code) text = Trim(text.substr(1));
  if (text.empty()) return GoToProblem::NotANumber;
  for (char c : text) {
    if (c < '0' || c > '9') return GoToProblem::NotANumber;
  }
  // Digits are counted before any arithmetic, so the sum below cannot overflow. Leading zeros
  // count too, so a nineteen-digit "0…01" still gives TooLarge.
  if (text.size() > kMostDigits) {
    return is_code ? GoToProblem::CodeOutOfRange : GoToProblem::TooLarge;
  }
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (!is_code) return GoToIndex{value};
  if (value >= archive::kCodeCount) return GoToProblem::CodeOutOfRange;
  return GoToCode{static_cast<int>(value)};
}

std::variant<GoToPlace, GoToProblem> ResolveGoTo(const GoToRequest& request,
                                                 const archive::CodeTable& table,
                                                 std::optional<int> current_archive,
                                                 std::int64_t current_slot_count) {
  if (const auto* problem = std::get_if<GoToProblem>(&request)) return *problem;
  if (const auto* index = std::get_if<GoToIndex>(&request)) {
    if (!current_archive) return GoToProblem::NoArchive;
    if (index->index >= current_slot_count) return GoToProblem::IndexOutOfRange;
    return GoToPlace{*current_archive, index->index};
  }
  const int code = std::get<GoToCode>(request).code;
  // The range is checked again because a GoToCode need not come from ParseGoTo.
  if (code < 0 || code >= archive::kCodeCount) return GoToProblem::CodeOutOfRange;
  const std::optional<archive::PictureBlock> block = table.Forward(code);
  if (!block) return GoToProblem::CodeWithoutBlock;
  return GoToPlace{block->archive, block->first};
}

std::optional<GoToFailure> CheckGoToPlace(const GoToRequest& request, const GoToPlace& place,
                                          std::optional<std::int64_t> archive_slots) {
  GoToFailure failure;
  if (const auto* code = std::get_if<GoToCode>(&request)) failure.code = code->code;
  failure.archive = place.archive;
  failure.index = place.index;
  if (!archive_slots) {
    failure.problem = GoToProblem::ArchiveNotFound;
    return failure;
  }
  if (place.index < *archive_slots) return std::nullopt;
  failure.problem = failure.code ? GoToProblem::CodeBeyondArchive : GoToProblem::IndexOutOfRange;
  failure.slot_count = *archive_slots;
  return failure;
}

}  // namespace pelorin::browser
