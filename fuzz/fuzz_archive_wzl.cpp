// Any bytes as a WZL archive: opening either succeeds or throws ArchiveError, and every slot
// decodes to a well-formed picture or is reported empty or damaged.
#include "archive_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelorin::archive;
  std::unique_ptr<Archive> archive;
  try {
    archive = OpenWzl(fuzzing::SplitInput(data, size, /*with_index=*/true));
  } catch (const ArchiveError&) {
    return 0;
  }
  fuzzing::CheckEverySlot(*archive);
  return 0;
}
