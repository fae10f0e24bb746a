// The appearance code of the selected picture and the block of pictures that code names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/code_table.h"
#include "browser/grid_navigation.h"

namespace pelorin::browser {

// Pictures per direction of one action inside a block: 8 directions of 10 pictures each.
inline constexpr int kPicturesPerDirection = 10;

struct SelectionCode {
  int code = 0;
  std::int64_t frame = 0;  // the picture's place inside the block
  IndexRange block;        // the block's pictures, clamped to the archive's slots
};

// The code of picture `picture` of archive MonN under `table`, with its block; none when the
// picture lies outside every block of the table or outside the archive.
std::optional<SelectionCode> CodeOfSelection(const archive::CodeTable& table, int archive_number,
                                             std::int64_t picture, std::int64_t slot_count);

// The pictures the play button shows: the standing pose facing the first direction, that is the
// first ten pictures of the block (fewer when the block is shorter).
IndexRange FirstDirectionFrames(const SelectionCode& code);

// The code as the user copies it: decimal digits, no sign or padding ("176").
std::string CodeText(int code);

}  // namespace pelorin::browser
