#include "archive/scratch_buffer.h"

#include <vector>

namespace pelorin::archive {
namespace {

// Buffers larger than this are given back after each use rather than kept for the thread.
constexpr std::size_t kKeptCapacity = 4 << 20;

thread_local std::vector<std::uint8_t> buffers[2];

}  // namespace

ScratchBuffer::ScratchBuffer(int slot, std::size_t size) : slot_(slot) {
  std::vector<std::uint8_t>& buffer = buffers[slot_];
  if (buffer.size() < size) buffer.resize(size);
  data_ = buffer.data();
}

ScratchBuffer::~ScratchBuffer() {
  std::vector<std::uint8_t>& buffer = buffers[slot_];
  if (buffer.capacity() > kKeptCapacity) std::vector<std::uint8_t>().swap(buffer);
}

}  // namespace pelorin::archive
