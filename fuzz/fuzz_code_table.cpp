// Any bytes either parse to a table or are refused with a place inside the text; a table that
// parses gives lookups that agree: every block's first and last picture map back to a code
// with that block, and every picture near a block edge maps to a block that holds it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/code_table.h"

using namespace pelorin::archive;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckPicture(const CodeTable& table, int archive, std::int64_t picture) {
  std::optional<CodeOfPicture> code = table.Reverse(archive, picture);
  if (!code) return;
  Check(code->code / kSlotsPerArchive + 1 == archive && code->frame >= 0);
  std::optional<PictureBlock> block = table.Forward(code->code);
  Check(block && block->archive == archive && block->first + code->frame == picture);
  Check(!block->end || picture < *block->end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CodeTable table;
  try {
    table = CodeTable::Parse(text);
  } catch (const TableError& error) {
    Check(error.line() >= 1 && error.column() >= 1 && !error.expected().empty());
    Check(static_cast<std::size_t>(error.line()) <= size + 1);
    Check(static_cast<std::size_t>(error.column()) <= size + 1);
    return 0;
  }
  for (int code = 0; code < kCodeCount; ++code) {
    std::optional<PictureBlock> block = table.Forward(code);
    if (!block) continue;
    Check(block->archive == code / kSlotsPerArchive + 1 && block->first >= 0);
    Check(!block->end || *block->end > block->first);
    for (std::int64_t picture : {block->first - 1, block->first, block->first + 1}) {
      CheckPicture(table, block->archive, picture);
    }
    std::optional<CodeOfPicture> at_first = table.Reverse(block->archive, block->first);
    Check(at_first && at_first->frame == 0);
    if (block->end) {
      CheckPicture(table, block->archive, *block->end - 1);
      CheckPicture(table, block->archive, *block->end);
      std::optional<CodeOfPicture> at_last = table.Reverse(block->archive, *block->end - 1);
      Check(at_last && at_last->code == at_first->code);
    }
  }
  return 0;
}
