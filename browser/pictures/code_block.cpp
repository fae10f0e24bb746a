/*
 * Maps a picture to its code through the table's reverse lookup, then rebuilds the block from the
 * frame and the forward lookup's end.
 */
#include "browser/pictures/code_block.h"

#include <algorithm>

namespace pelorin::browser {

std::optional<SelectionCode> CodeOfSelection(const archive::CodeTable& table, int archive_number,
                                             std::int64_t picture, std::int64_t slot_count) {
  if (archive_number < 1 || picture < 0 || picture >= slot_count) return std::nullopt;
  const std::optional<archive::CodeOfPicture> code = table.Reverse(archive_number, picture);
  if (!code) return std::nullopt;
  // The frame counts from the block's start, so picture 105 at frame 5 puts the block's first
  // picture at 100.
  const std::int64_t first = picture - code->frame;
  std::int64_t end = slot_count;
  if (const std::optional<archive::PictureBlock> block = table.Forward(code->code);
      block && block->end) {
    end = std::min(*block->end, slot_count);
  }
  // With slot_count 110 and a block end of 120, the end is clamped to 110; the max keeps the
  // picture inside the block even when the table's end lies before it.
  return SelectionCode{code->code, code->frame, IndexRange{first, std::max(end, picture + 1)}};
}

std::optional<int> CodeStartingAt(const archive::CodeTable& table, int archive_number,
                                  std::int64_t picture, std::int64_t slot_count) {
  const std::optional<SelectionCode> code =
      CodeOfSelection(table, archive_number, picture, slot_count);
  if (!code || code->frame != 0) return std::nullopt;
  return code->code;
}

std::string CodeText(int code) { return std::to_string(code); }

}  // namespace pelorin::browser
