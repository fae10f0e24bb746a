/*
 * Gives every byte source a bounded read built on its own ReadAt, and a default View that holds no
 * bytes in place. It also provides a source over a vector kept in memory, whose reads copy from
 * that vector and whose views point straight into it.
 */
#include "archive/byte_source.h"

#include <algorithm>
#include <cstring>

namespace pelorin::archive {

// The count is clamped to what lies past the offset, so an offset at or past the end, or a
// negative size, gives an empty vector; a failing ReadAt also gives an empty vector, never a
// partial one.
std::vector<std::uint8_t> ByteSource::ReadUpTo(std::int64_t offset, std::int64_t size) const {
  const std::int64_t available = std::max<std::int64_t>(0, Size() - offset);
  const std::int64_t count = std::clamp<std::int64_t>(size, 0, available);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (count > 0 && !ReadAt(offset, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

const std::uint8_t* ByteSource::View(std::int64_t, std::size_t) const { return nullptr; }

namespace {

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadAt(std::int64_t offset, void* buffer, std::size_t size) const override {
    // An offset equal to Size() passes when size is zero, so an empty read at the very end
    // succeeds.
    if (offset < 0 || offset > Size() || static_cast<std::int64_t>(size) > Size() - offset) {
      return false;
    }
    if (size > 0) std::memcpy(buffer, bytes_.data() + offset, size);
    return true;
  }
  const std::uint8_t* View(std::int64_t offset, std::size_t size) const override {
    if (offset < 0 || offset > Size() || static_cast<std::int64_t>(size) > Size() - offset) {
      return nullptr;
    }
    return bytes_.data() + offset;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::shared_ptr<const ByteSource> MemorySource(std::vector<std::uint8_t> bytes) {
  return std::make_shared<MemoryByteSource>(std::move(bytes));
}

}  // namespace pelorin::archive
