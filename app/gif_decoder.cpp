#include "app/gif_decoder.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace pelorin {
namespace {

constexpr int kMaxCodes = 4096;  // codes are at most 12 bits wide
constexpr std::size_t kMaxPixels = std::size_t{1} << 24;

class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool Has(std::size_t count) const { return bytes_.size() - position_ >= count; }
  unsigned Byte() { return bytes_[position_++]; }
  unsigned Word() {
    unsigned low = Byte();
    return low | (Byte() << 8);
  }
  void Skip(std::size_t count) { position_ += count; }
  std::span<const unsigned char> Take(std::size_t count) {
    std::span<const unsigned char> taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t position_ = 0;
};

using ColourTable = std::vector<std::uint32_t>;

bool ReadColourTable(ByteReader& in, unsigned flags, ColourTable& table) {
  const std::size_t entries = std::size_t{2} << (flags & 7);
  if (!in.Has(entries * 3)) return false;
  table.resize(entries);
  for (std::uint32_t& colour : table) {
    const unsigned red = in.Byte();
    const unsigned green = in.Byte();
    colour = (red << 16) | (green << 8) | in.Byte();
  }
  return true;
}

// Skips a chain of data sub-blocks up to its empty end block.
bool SkipSubBlocks(ByteReader& in) {
  while (in.Has(1)) {
    const unsigned size = in.Byte();
    if (size == 0) return true;
    if (!in.Has(size)) return false;
    in.Skip(size);
  }
  return false;
}

// The image data's sub-blocks, joined; as much as there is when they are cut short.
std::vector<unsigned char> JoinSubBlocks(ByteReader& in) {
  std::vector<unsigned char> data;
  while (in.Has(1)) {
    const unsigned size = in.Byte();
    if (size == 0) return data;
    if (!in.Has(size)) break;
    std::span<const unsigned char> block = in.Take(size);
    data.insert(data.end(), block.begin(), block.end());
  }
  return data;
}

// Codes of a growing width, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<unsigned char>& data) : data_(data) {}
  std::optional<unsigned> Next(int width) {
    while (bitCount_ < width) {
      if (position_ == data_.size()) return std::nullopt;
      bits_ |= static_cast<std::uint32_t>(data_[position_++]) << bitCount_;
      bitCount_ += 8;
    }
    const unsigned code = bits_ & ((1u << width) - 1);
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }

 private:
  const std::vector<unsigned char>& data_;
  std::size_t position_ = 0;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
};

// Decodes the LZW stream into colour indexes, at most `count` of them.
std::vector<unsigned char> DecompressIndexes(const std::vector<unsigned char>& data,
                                             int minimumCodeSize, std::size_t count) {
  const unsigned clear = 1u << minimumCodeSize;
  const unsigned end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<unsigned char, kMaxCodes> suffix{};
  std::array<unsigned char, kMaxCodes> first{};  // the first index of each code's string
  for (unsigned code = 0; code < clear; ++code) {
    suffix[code] = static_cast<unsigned char>(code);
    first[code] = static_cast<unsigned char>(code);
  }
  std::array<unsigned char, kMaxCodes> string{};  // one code's string, back to front

  std::vector<unsigned char> indexes;
  indexes.reserve(count);
  CodeReader codes(data);
  int width = minimumCodeSize + 1;
  unsigned next = end + 1;
  constexpr unsigned kNone = kMaxCodes;
  unsigned previous = kNone;  // the code read before, none after a clear code
  while (indexes.size() < count) {
    const std::optional<unsigned> read = codes.Next(width);
    if (!read || *read == end) break;
    const unsigned code = *read;
    if (code == clear) {
      width = minimumCodeSize + 1;
      next = end + 1;
      previous = kNone;
      continue;
    }
    if (previous == kNone) {
      if (code >= clear) break;  // a string code needs a string before it
      indexes.push_back(static_cast<unsigned char>(code));
      previous = code;
      continue;
    }
    if (code > next || (code == next && next == kMaxCodes)) break;
    // A code not yet in the table (code == next) is the previous string and its own first index.
    const unsigned char head = code < next ? first[code] : first[previous];
    if (next < kMaxCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      ++next;
      if (next == (1u << width) && width < 12) ++width;
    }
    std::size_t length = 0;
    for (unsigned walk = code;; walk = prefix[walk]) {
      string[length++] = suffix[walk];
      if (walk < clear) break;
    }
    for (std::size_t i = length; i > 0 && indexes.size() < count; --i) {
      indexes.push_back(string[i - 1]);
    }
    previous = code;
  }
  return indexes;
}

}  // namespace

std::optional<DecodedPicture> DecodeGif(std::span<const unsigned char> bytes) {
  ByteReader in(bytes);
  if (!in.Has(13)) return std::nullopt;
  const std::span<const unsigned char> signature = in.Take(6);
  const std::string_view version(reinterpret_cast<const char*>(signature.data()), 6);
  if (version != "GIF87a" && version != "GIF89a") return std::nullopt;

  DecodedPicture picture;
  picture.width = static_cast<int>(in.Word());
  picture.height = static_cast<int>(in.Word());
  const unsigned screenFlags = in.Byte();
  const unsigned background = in.Byte();
  in.Skip(1);  // pixel aspect ratio
  if (picture.width == 0 || picture.height == 0 ||
      static_cast<std::size_t>(picture.width) * picture.height > kMaxPixels) {
    return std::nullopt;
  }
  ColourTable globalTable;
  if ((screenFlags & 0x80) != 0 && !ReadColourTable(in, screenFlags, globalTable)) {
    return std::nullopt;
  }
  const std::uint32_t backgroundColour =
      background < globalTable.size() ? globalTable[background] : 0xFFFFFF;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height,
                        backgroundColour);

  while (in.Has(1)) {
    const unsigned kind = in.Byte();
    if (kind == 0x21) {  // an extension: its label, then sub-blocks
      if (!in.Has(1)) return std::nullopt;
      in.Skip(1);
      if (!SkipSubBlocks(in)) return std::nullopt;
      continue;
    }
    if (kind != 0x2C || !in.Has(9)) return std::nullopt;  // a trailer before any image, or junk
    const int left = static_cast<int>(in.Word());
    const int top = static_cast<int>(in.Word());
    const int width = static_cast<int>(in.Word());
    const int height = static_cast<int>(in.Word());
    const unsigned imageFlags = in.Byte();
    if ((imageFlags & 0x40) != 0) return std::nullopt;  // interlaced
    // The image's own size bounds the decoding: an image as absurd as the screen could be is
    // refused the same way, before any memory is taken for it.
    if (static_cast<std::size_t>(width) * height > kMaxPixels) return std::nullopt;
    ColourTable localTable;
    if ((imageFlags & 0x80) != 0 && !ReadColourTable(in, imageFlags, localTable)) {
      return std::nullopt;
    }
    const ColourTable& table = localTable.empty() ? globalTable : localTable;
    if (table.empty() || !in.Has(1)) return std::nullopt;
    const int minimumCodeSize = static_cast<int>(in.Byte());
    if (minimumCodeSize < 2 || minimumCodeSize > 8) return std::nullopt;
    const std::vector<unsigned char> data = JoinSubBlocks(in);
    const std::vector<unsigned char> indexes =
        DecompressIndexes(data, minimumCodeSize, static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      const int x = left + static_cast<int>(i % static_cast<std::size_t>(width));
      const int y = top + static_cast<int>(i / static_cast<std::size_t>(width));
      if (x >= picture.width || y >= picture.height || indexes[i] >= table.size()) continue;
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = table[indexes[i]];
    }
    return picture;
  }
  return std::nullopt;
}

}  // namespace pelorin
