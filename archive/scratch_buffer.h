// A per-thread buffer for the bytes a decode reads before it converts them, so decoding one
// picture after another does not allocate and free a buffer each time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelorin::archive {

class ScratchBuffer {
 public:
  // `slot` tells apart buffers needed at the same time (compressed and inflated bytes).
  ScratchBuffer(int slot, std::size_t size);
  ~ScratchBuffer();
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  int slot_;
  std::uint8_t* data_;
};

}  // namespace pelorin::archive
