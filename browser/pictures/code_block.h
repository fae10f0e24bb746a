// The appearance code of the selected picture and the block of pictures that code names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/code_table.h"
#include "browser/pictures/grid_navigation.h"

namespace pelorin::browser {

struct SelectionCode {
  int code = 0;
  std::int64_t frame = 0;  // the picture's place inside the block
  IndexRange block;        // the block's pictures, clamped to the archive's slots
};

// The code of picture `picture` of archive MonN under `table`, with its block; none when the
// picture lies outside every block of the table or outside the archive.
std::optional<SelectionCode> CodeOfSelection(const archive::CodeTable& table, int archive_number,
                                             std::int64_t picture, std::int64_t slot_count);

// The code whose block begins at picture `picture` (where the grid marks a block's start); none
// for a picture inside a block or outside every block.
std::optional<int> CodeStartingAt(const archive::CodeTable& table, int archive_number,
                                  std::int64_t picture, std::int64_t slot_count);

// The code as the user copies it: decimal digits, no sign or padding ("176").
std::string CodeText(int code);

}  // namespace pelorin::browser
