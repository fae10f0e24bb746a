// Little-endian integers from byte buffers.
#pragma once

#include <cstdint>

namespace pelorin::archive {

inline std::uint16_t ReadU16(const std::uint8_t* p) {
  // p[0] is the low byte: the bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t ReadI16(const std::uint8_t* p) {
  // The conversion keeps the bit pattern, so the bytes FF FF give -1.
  return static_cast<std::int16_t>(ReadU16(p));
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  // Each byte is widened before its shift, so shifting byte 3 by 24 cannot overflow a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t ReadI32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(ReadU32(p));
}

}  // namespace pelorin::archive
