/*
 * Encodes test pictures into the byte layouts of WIL/WIX, WZL/WZX and WIS archives and writes them
 * to disk. Each Build function chooses a header, a storage order and a per-record encoder;
 * Assemble lays the encoded records after the header and notes where each record and its pixel
 * data sit, and the index then gets one 32-bit record offset per slot. The BuiltArchive setters
 * patch those bytes in place to make damaged files, so they only take effect when called between a
 * Build and WriteTo. WriteSyntheticArchive uses the same header and record encoders but streams
 * records to the file as it makes them, so large archives are never held whole in memory.
 */
#include "support/archive_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace pelorin::archive_writer {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU8(Bytes& out, std::uint8_t v) { out.push_back(v); }
// Stores the low 16 bits little-endian through int16, so a negative offset such as -25 becomes
// 0xFFE7 and is written E7 FF.
void PutI16(Bytes& out, int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
}
// Little-endian, lowest byte first: 0x00020000 is written 00 00 02 00.
void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutI32(Bytes& out, std::int32_t v) { PutU32(out, static_cast<std::uint32_t>(v)); }
// Overwrites four bytes in place and never grows the buffer; a patch that would reach past the end
// throws, so a setter aimed at a too-short file fails at once.
void StoreU32(Bytes& out, std::int64_t at, std::uint32_t v) {
  if (at < 0 || at + 4 > static_cast<std::int64_t>(out.size())) {
    throw std::out_of_range("archive writer: patch outside the file");
  }
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The at() calls throw out_of_range when either byte lies past the end.
void StoreI16(Bytes& out, std::int64_t at, int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out.at(at) = static_cast<std::uint8_t>(u & 0xFF);
  out.at(at + 1) = static_cast<std::uint8_t>(u >> 8);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A 44-byte title area whose first byte is the title's length (WIL, WIX), the rest filled
// with `leftover`.
Bytes LengthPrefixedTitle(const std::string& title, std::uint8_t leftover = 0) {
  // Titles longer than 43 bytes are cut so the length byte and text fit in 44; a 50-byte title
  // stores 43 at byte 0. `leftover` lets a test fill the bytes after the text with something other
  // than zeros.
  Bytes out(44, leftover);
  const auto n = std::min<std::size_t>(title.size(), 43);
  out[0] = static_cast<std::uint8_t>(n);
  std::memcpy(out.data() + 1, title.data(), n);
  return out;
}
// A 44-byte title area holding a NUL-terminated string (WZL, WZX).
Bytes CStringTitle(const std::string& title) {
  // At most 43 bytes are copied, so the last byte stays 0 and the string is always terminated.
  Bytes out(44, 0);
  std::memcpy(out.data(), title.data(), std::min<std::size_t>(title.size(), 43));
  return out;
}

// An empty request means slot order 0, 1, ... n-1; otherwise the list is used as given, and a slot
// left out of it gets no record and keeps offset 0.
std::vector<int> StorageOrder(const std::vector<int>& requested, std::size_t slot_count) {
  if (!requested.empty()) return requested;
  std::vector<int> order(slot_count);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// One encoded record: its bytes and where its pixel data begins inside them.
struct Record {
  Bytes bytes;
  // Offset of the pixel data inside `bytes`; Assemble adds the record's file offset to get the
  // absolute data offset.
  std::int64_t data_start = 0;
};

// Every generation starts with width, height, x and y as int16 (8 bytes). NewDesign then writes
// four marker bytes, a length, a flag byte (8 when deflated) and five filler bytes before the
// data; New writes four zero bytes; the oldest layout puts rows right after the 8 bytes.
Record WilRecord(const TestPicture& p, const WilOptions& o) {
  Record r;
  PutI16(r.bytes, p.width);
  PutI16(r.bytes, p.height);
  PutI16(r.bytes, p.x);
  PutI16(r.bytes, p.y);
  if (o.generation == WilGeneration::NewDesign) {
    // 32-bit rows are stored unpadded: their length tells them from RGB565 rows.
    const Bytes rows = StoredRows(p, o.bits, o.bits == 32 ? false : o.padded_rows);
    const Bytes data = o.deflated ? RawDeflate(rows) : rows;
    for (std::uint8_t unknown : {0x11, 0x22, 0x33, 0x44}) PutU8(r.bytes, unknown);
    // The length counts the flag byte and five filler bytes as well as the data: 100 data bytes
    // give 106.
    PutU32(r.bytes, static_cast<std::uint32_t>(6 + data.size()));
    PutU8(r.bytes, o.deflated ? 8 : 0);
    for (int i = 0; i < 5; ++i) PutU8(r.bytes, 0x55);
    r.data_start = static_cast<std::int64_t>(r.bytes.size());
    Append(r.bytes, data);
    return r;
  }
  // The extra zero word moves New's data start from 8 to 12.
  if (o.generation == WilGeneration::New) PutU32(r.bytes, 0);
  r.data_start = static_cast<std::int64_t>(r.bytes.size());
  Append(r.bytes, StoredRows(p, o.bits, o.padded_rows));
  return r;
}

// An explicit format wins; otherwise 16-bit pictures get code 5 and every other depth code 3.
int WzlFormat(const WzlOptions& o) { return o.format.value_or(o.bits == 16 ? 5 : 3); }

// Codes 3 to 7 fix the depth of the stored rows; any other code falls back to o.bits, so a test
// can write an unusual code with rows of a chosen depth.
int WzlBits(const WzlOptions& o) {
  switch (WzlFormat(o)) {
    case 3:
      return 8;
    case 4:
    case 5:
      return 16;
    case 6:
      return 24;
    case 7:
      return 32;
    default:
      return o.bits;
  }
}

// The 16-byte header is format, flag (9 with an alpha plane, 1 compressed, 0 plain), a zero byte,
// the compression level, width, height, x, y and the compressed length. A 0×0 picture becomes 16
// zero bytes with no data.
Record WzlRecord(const TestPicture& p, const WzlOptions& o) {
  Record r;
  if (p.width == 0 && p.height == 0) {  // a blank: all zeros
    r.bytes.assign(16, 0);
    r.data_start = 16;
    return r;
  }
  Bytes rows = StoredRows(p, WzlBits(o), o.padded_rows);
  if (o.alpha_plane) {
    // One 0xA0 byte per pixel follows the colour rows and is compressed with them; a 4×3 picture
    // gains 12 bytes.
    for (std::size_t i = 0; i < std::size_t(p.width) * p.height; ++i) rows.push_back(0xA0);
  }
  const Bytes data = o.compressed ? ZlibCompress(rows, o.level) : rows;
  PutU8(r.bytes, static_cast<std::uint8_t>(WzlFormat(o)));
  PutU8(r.bytes, o.alpha_plane ? 9 : (o.compressed ? 1 : 0));
  PutU8(r.bytes, 0);
  PutU8(r.bytes, static_cast<std::uint8_t>(o.compressed ? o.level : 0));
  PutI16(r.bytes, p.width);
  PutI16(r.bytes, p.height);
  PutI16(r.bytes, p.x);
  PutI16(r.bytes, p.y);
  // Uncompressed records store 0 here; SetWzlDataLength patches this field at record offset 12.
  PutI32(r.bytes, o.compressed ? static_cast<std::int32_t>(data.size()) : 0);
  r.data_start = static_cast<std::int64_t>(r.bytes.size());
  Append(r.bytes, data);
  return r;
}

// Rows are top-down and unpadded. The first byte is 2 for RGB565, 1 for run-length, 0 for raw
// 8-bit; RGB565 records are never run-length encoded even when the options ask for it. Data starts
// after a 12-byte header.
Record WisRecord(const TestPicture& p, const WisOptions& o, bool rgb565) {
  const Bytes rows = StoredRows(p, rgb565 ? 16 : 8, false, /*bottom_up=*/false);
  const bool run_length = o.run_length && !rgb565;
  Record r;
  PutU8(r.bytes, rgb565 ? 2 : (run_length ? 1 : 0));
  PutU8(r.bytes, 0);
  PutU8(r.bytes, 0);
  PutU8(r.bytes, 0);
  PutI16(r.bytes, p.width);
  PutI16(r.bytes, p.height);
  PutI16(r.bytes, p.x);
  PutI16(r.bytes, p.y);
  r.data_start = static_cast<std::int64_t>(r.bytes.size());
  Append(r.bytes, run_length ? RunLengthEncode(rows) : rows);
  return r;
}

// An explicit count wins; otherwise 65536 for 16-bit, 0xFFFFFFFF for 32-bit and 256 for anything
// else.
std::uint32_t ColourCount(const WilOptions& o) {
  if (o.colour_count) return *o.colour_count;
  if (o.bits == 16) return 65536;
  if (o.bits == 32) return 0xFFFFFFFFu;
  return 256;
}

// Title (44 bytes), picture count at offset 44, colour count, 1024, an optional generation word,
// then 256 palette entries written B, G, R, 0, with entries past the palette's size left 0. The
// oldest layout is 56 + 1024 = 1080 bytes.
Bytes WilHeader(std::int32_t count, const WilOptions& o) {
  Bytes out = LengthPrefixedTitle(o.title, o.title_leftover);
  PutI32(out, count);
  PutU32(out, ColourCount(o));
  PutI32(out, 1024);
  if (o.generation == WilGeneration::New) PutU32(out, 0x00020000);  // a version field
  if (o.generation == WilGeneration::NewDesign) PutU32(out, 0x20);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(o.palette.size()) ? o.palette[i] : 0;
    PutU8(out, static_cast<std::uint8_t>(c & 0xFF));
    PutU8(out, static_cast<std::uint8_t>((c >> 8) & 0xFF));
    PutU8(out, static_cast<std::uint8_t>((c >> 16) & 0xFF));
    PutU8(out, 0);
  }
  return out;
}

// The count sits at offset 44, which SetIndexCount relies on; entries follow the optional
// generation word, so the oldest index header is 48 bytes.
Bytes WixHeader(std::int32_t count, const WilOptions& o) {
  Bytes out = LengthPrefixedTitle(o.index_title, o.title_leftover);
  PutI32(out, count);
  if (o.generation == WilGeneration::New) PutU32(out, 0x00020000);
  if (o.generation == WilGeneration::NewDesign) PutU32(out, 0x20);
  return out;
}

// Count at offset 44, then zero padding to a 64-byte header.
Bytes WzlHeader(std::int32_t count, const WzlOptions& o) {
  Bytes out = CStringTitle(o.title);
  PutI32(out, count);
  out.resize(64, 0);
  return out;
}

// Unlike the WZL header there is no padding: entries start right after the count, at 48.
Bytes WzxHeader(std::int32_t count, const WzlOptions& o) {
  Bytes out = CStringTitle(o.title);
  PutI32(out, count);
  return out;
}

// Lays out records after a header in the given storage order; empty slots get offset 0.
template <typename Encode>
BuiltArchive Assemble(const std::vector<Slot>& slots, Bytes header,
                      const std::vector<int>& order, Encode encode) {
  // Each slot starts with zero offsets and size; for an encoded slot, record offset is the file
  // size so far. Example: a 1080-byte header and a record with an 8-byte header and 12 data bytes
  // give record 1080, data 1088, size 12.
  BuiltArchive a;
  a.picture_bytes = std::move(header);
  a.record_offsets.assign(slots.size(), 0);
  a.data_offsets.assign(slots.size(), 0);
  a.data_sizes.assign(slots.size(), 0);
  for (int slot : order) {
    // Empty slots keep 0 in all three tables, which is how the index marks them; at() throws for
    // an order entry outside the slot list.
    if (!slots.at(slot)) continue;
    const Record r = encode(*slots[slot]);
    const auto at = static_cast<std::int64_t>(a.picture_bytes.size());
    a.record_offsets[slot] = at;
    a.data_offsets[slot] = at + r.data_start;
    a.data_sizes[slot] = static_cast<std::int64_t>(r.bytes.size()) - r.data_start;
    Append(a.picture_bytes, r.bytes);
  }
  return a;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Throws when the file could not be opened or fully written.
  if (!out) throw std::runtime_error("archive writer: cannot write " + path.string());
}

std::string Extension(const std::string& ext, bool upper) {
  std::string out = ext;
  // Only ASCII a–z is changed, so the result does not depend on the locale.
  if (upper) std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return out;
}

// A file name given as UTF-8 (std::string is the ANSI code page on Windows otherwise).
std::filesystem::path Utf8Name(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// An integer hash that spreads every input bit over the output, so neighbouring seeds and indices
// give unrelated values; only 32-bit unsigned arithmetic is used, so results match on every
// platform.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

// Pixel 0 is black with the pattern colour; any other pixel whose pattern comes out black is
// nudged to 0x010101, so only the first pixel is pure black. A non-negative `alpha` is used for
// every pixel; a negative one gives pixel 0 alpha 0, every third pixel 255 and the rest 17 × (i
// mod 15), e.g. 68 for pixel 4.
TestPicture TrueColourPicture(int width, int height, int alpha, int x, int y) {
  TestPicture p{width, height, x, y, {}, {}};
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width * height); ++i) {
    const std::uint32_t rgb = i == 0 ? 0 : ((i * 0x3F1D7u) ^ 0x00204080u) & 0xFFFFFF;
    const std::uint32_t a = alpha >= 0 ? static_cast<std::uint32_t>(alpha)
                                       : (i == 0 ? 0 : (i % 3 == 0 ? 255 : 17 * (i % 15)));
    p.argb.push_back((a << 24) | (rgb == 0 && i != 0 ? 0x010101 : rgb));
  }
  return p;
}

// Values cycle 1 … modulo-1, so no pixel is 0 unless the corner is cleared; modulo 4 gives 1, 2,
// 3, 1, 2, … The modulus must be at least 2.
TestPicture NumberedPicture(int width, int height, int x, int y, int modulo,
                            bool transparent_corner) {
  TestPicture p{width, height, x, y, {}, {}};
  p.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    p.pixels[i] = static_cast<std::uint16_t>(1 + i % (modulo - 1));
  }
  if (transparent_corner && !p.pixels.empty()) p.pixels[0] = 0;
  return p;
}

// Entry i is r = 7i mod 256, g = 255 − i, b = i, so the blue channel alone makes all 255 non-zero
// entries differ; entry 40 is 0x18D728. Entry 0 is black.
Palette DistinctPalette() {
  Palette p(256);
  for (std::uint32_t i = 1; i < 256; ++i) {
    const std::uint32_t r = (i * 7) & 0xFF, g = 255 - i, b = i;
    p[i] = (r << 16) | (g << 8) | b;
  }
  p[0] = 0;
  return p;
}

// Keeps the top 5, 6 and 5 bits: 0xFF8040 gives r 31, g 32, b 8, packed as 0xFC08.
std::uint16_t ToRgb565(std::uint32_t rrggbb) {
  const std::uint32_t r = (rrggbb >> 16) & 0xFF, g = (rrggbb >> 8) & 0xFF, b = rrggbb & 0xFF;
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Pixels of 3 or more bytes come from argb little-endian (B, G, R, then A for 32-bit); 1-byte
// pixels take the low byte of `pixels`, 2-byte ones both bytes little-endian. Padding rounds each
// row up to 4 bytes: width 5 at 8 bits gives an 8-byte stride with 3 zero bytes. bottom_up stores
// the last picture row first.
std::vector<std::uint8_t> StoredRows(const TestPicture& p, int bits, bool padded,
                                     bool bottom_up) {
  const int bytes_per_pixel = bits / 8;
  const std::size_t row_bytes = static_cast<std::size_t>(p.width) * bytes_per_pixel;
  const std::size_t stride =
      padded ? static_cast<std::size_t>((p.width * bits + 31) / 32) * 4 : row_bytes;
  Bytes out(stride * p.height, 0);
  for (int row = 0; row < p.height; ++row) {
    const int source_row = bottom_up ? p.height - 1 - row : row;
    std::uint8_t* dst = out.data() + stride * row;
    for (int col = 0; col < p.width; ++col) {
      const std::size_t at = static_cast<std::size_t>(source_row) * p.width + col;
      if (bytes_per_pixel >= 3) {
        const std::uint32_t v = p.argb.at(at);
        for (int i = 0; i < bytes_per_pixel; ++i) {
          dst[bytes_per_pixel * col + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
        continue;
      }
      const std::uint16_t v = p.pixels.at(at);
      if (bytes_per_pixel == 1) {
        dst[col] = static_cast<std::uint8_t>(v);
      } else {
        dst[2 * col] = static_cast<std::uint8_t>(v & 0xFF);
        dst[2 * col + 1] = static_cast<std::uint8_t>(v >> 8);
      }
    }
  }
  return out;
}

// Runs of 3 to 255 equal bytes become count, byte; other bytes go as 0, n and n literal bytes (n
// at most 255), stopping before the next run of three. AA AA AA AA 01 02 becomes 04 AA 00 02 01
// 02. Runs of two stay literal.
std::vector<std::uint8_t> RunLengthEncode(const std::vector<std::uint8_t>& bytes) {
  Bytes out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t run = 1;
    while (i + run < bytes.size() && run < 255 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(bytes[i]);
      i += run;
      continue;
    }
    // Literal bytes up to the next run of three.
    std::size_t n = 0;
    while (i + n < bytes.size() && n < 255) {
      if (i + n + 2 < bytes.size() && bytes[i + n] == bytes[i + n + 1] &&
          bytes[i + n] == bytes[i + n + 2]) {
        break;
      }
      ++n;
    }
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
               bytes.begin() + static_cast<std::ptrdiff_t>(i + n));
    i += n;
  }
  return out;
}

// Produces a zlib-wrapped stream into a compressBound-sized buffer trimmed to the real length; any
// status but Z_OK throws.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) !=
      Z_OK) {
    throw std::runtime_error("archive writer: zlib compress2 failed");
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& bytes) {
  z_stream stream{};
  // Negative window bits give raw deflate with no zlib header or checksum; level 9.
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("archive writer: deflateInit2 failed");
  }
  Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // One Z_FINISH call into a deflateBound-sized buffer; anything but Z_STREAM_END throws after the
  // stream is freed.
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("archive writer: deflate failed");
  return out;
}

BuiltArchive BuildWil(const std::vector<Slot>& slots, const WilOptions& o) {
  const auto n = static_cast<std::int32_t>(slots.size());
  // Header counts default to the slot count but can be overridden to write files whose counts
  // disagree with their contents.
  BuiltArchive a = Assemble(slots, WilHeader(o.picture_file_count.value_or(n), o),
                            StorageOrder(o.storage_order, slots.size()),
                            [&](const TestPicture& p) { return WilRecord(p, o); });
  a.picture_extension = "wil";
  a.index_extension = "wix";
  a.index_bytes = WixHeader(o.index_count.value_or(n), o);
  a.first_entry_offset = static_cast<std::int64_t>(a.index_bytes.size());
  // Entries follow slot order whatever the storage order, one per slot, 0 for empty slots.
  for (auto offset : a.record_offsets) PutU32(a.index_bytes, static_cast<std::uint32_t>(offset));
  return a;
}

BuiltArchive BuildWzl(const std::vector<Slot>& slots, const WzlOptions& o) {
  const auto n = static_cast<std::int32_t>(slots.size());
  BuiltArchive a = Assemble(slots, WzlHeader(o.picture_file_count.value_or(n), o),
                            StorageOrder(o.storage_order, slots.size()),
                            [&](const TestPicture& p) { return WzlRecord(p, o); });
  a.picture_extension = "wzl";
  a.index_extension = "wzx";
  a.index_bytes = WzxHeader(o.index_count.value_or(n), o);
  a.first_entry_offset = static_cast<std::int64_t>(a.index_bytes.size());
  for (auto offset : a.record_offsets) PutU32(a.index_bytes, static_cast<std::uint32_t>(offset));
  return a;
}

// No separate index: a 512-byte header starting "WISA", the records in slot order, then a table of
// entries appended to the picture file itself.
BuiltArchive BuildWis(const std::vector<Slot>& slots, const WisOptions& o) {
  Bytes header(512, 0);
  std::memcpy(header.data(), "WISA", 4);
  std::vector<int> order(slots.size());
  std::iota(order.begin(), order.end(), 0);
  int slot_number = 0;  // Assemble encodes the slots in slot order
  BuiltArchive a = Assemble(slots, std::move(header), order, [&](const TestPicture& p) {
    while (!slots.at(slot_number)) ++slot_number;
    const int slot = slot_number++;
    const bool rgb565 =
        std::find(o.rgb565_slots.begin(), o.rgb565_slots.end(), slot) != o.rgb565_slots.end();
    return WisRecord(p, o, rgb565);
  });
  a.picture_extension = "wis";
  // The table of entries at the end of the file: empty slots have no entry.
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    if (!slots[slot]) continue;
    PutI32(a.picture_bytes, static_cast<std::int32_t>(a.record_offsets[slot]));
    // The second field is the whole record's length: its 12-byte header plus the data.
    PutI32(a.picture_bytes,
           static_cast<std::int32_t>(a.data_offsets[slot] - a.record_offsets[slot] +
                                     a.data_sizes[slot]));
    PutI32(a.picture_bytes, 0);
  }
  return a;
}

// Entry for `slot` lies four bytes per slot after the index header; in an oldest-layout WIX, slot
// 3 is at 48 + 12 = 60.
void BuiltArchive::SetIndexOffset(int slot, std::uint32_t offset) {
  StoreU32(index_bytes, first_entry_offset + 4LL * slot, offset);
}
void BuiltArchive::SetIndexCount(std::int32_t count) {
  StoreU32(index_bytes, 44, static_cast<std::uint32_t>(count));
}
void BuiltArchive::SetPictureFileCount(std::int32_t count) {
  StoreU32(picture_bytes, 44, static_cast<std::uint32_t>(count));
}
// WZL and WIS records begin with four format bytes, so their width sits 4 bytes into the record;
// WIL records start with the width.
void BuiltArchive::SetRecordSize(int slot, int width, int height) {
  const std::int64_t at = record_offsets.at(slot) + (picture_extension == "wil" ? 0 : 4);
  StoreI16(picture_bytes, at, width);
  StoreI16(picture_bytes, at + 2, height);
}
void BuiltArchive::SetWzlDataLength(int slot, std::int32_t length) {
  StoreU32(picture_bytes, record_offsets.at(slot) + 12, static_cast<std::uint32_t>(length));
}
// XORs up to 8 data bytes with 0x5A starting a third of the way in, leaving the record header
// intact; a 30-byte data block changes bytes 10 to 17.
void BuiltArchive::CorruptData(int slot) {
  const std::int64_t start = data_offsets.at(slot), size = data_sizes.at(slot);
  for (std::int64_t i = size / 3; i < size && i < size / 3 + 8; ++i) {
    picture_bytes.at(start + i) ^= 0x5A;
  }
}
void BuiltArchive::TruncatePictureFile(std::int64_t size) {
  // Resizing to a larger size pads the file with zeros.
  picture_bytes.resize(static_cast<std::size_t>(size));
}
void BuiltArchive::DropIndexEntries(int count) {
  // Removes entries from the end only; the count field in the index header is left as it was.
  index_bytes.resize(index_bytes.size() - 4 * static_cast<std::size_t>(count));
}
void BuiltArchive::PokePicture(std::int64_t offset, std::uint8_t value) {
  picture_bytes.at(offset) = value;
}

// Creates the folder first; the index is skipped when `with_index` is false or the archive has
// none, as with WIS. Returns the picture file's path.
std::filesystem::path BuiltArchive::WriteTo(const std::filesystem::path& folder,
                                            const std::string& stem, bool with_index,
                                            bool upper_case_extensions) const {
  std::filesystem::create_directories(folder);
  const auto picture_path =
      folder / Utf8Name(stem + "." + Extension(picture_extension, upper_case_extensions));
  WriteFile(picture_path, picture_bytes);
  if (with_index && !index_extension.empty()) {
    WriteFile(folder / Utf8Name(stem + "." + Extension(index_extension, upper_case_extensions)),
              index_bytes);
  }
  return picture_path;
}

Slot SyntheticSprite(int index, std::uint32_t seed) {
  // Every 97th slot (96, 193, …) is empty; everything else depends only on seed and index, so the
  // same call always gives the same sprite.
  if (index % 97 == 96) return std::nullopt;
  std::uint32_t state = Mix(seed * 0x9E3779B9U + static_cast<std::uint32_t>(index));
  auto next = [&state] { return state = Mix(state + 0x6D2B79F5U); };
  TestPicture p;
  // Width and height run 50 to 200; x centres the sprite within ±4 pixels, and y places its bottom
  // 0 to 8 pixels from the anchor.
  p.width = 50 + static_cast<int>(next() % 151);
  p.height = 50 + static_cast<int>(next() % 151);
  p.x = -p.width / 2 + static_cast<int>(next() % 9) - 4;
  p.y = -p.height + static_cast<int>(next() % 9);
  p.pixels.assign(static_cast<std::size_t>(p.width) * p.height, 0);
  // An irregular body: an ellipse whose edge wobbles, filled with shaded, noisy colours.
  const double cx = p.width / 2.0, cy = p.height / 2.0;
  const double rx = p.width * 0.38, ry = p.height * 0.42;
  const std::uint32_t base = 16 + next() % 200;
  for (int row = 0; row < p.height; ++row) {
    const double dy = (row - cy) / ry;
    // The ellipse's limit varies by row between 1.0 and 1.08, giving the edge its wobble.
    const double wobble = 1.0 + 0.08 * static_cast<double>((row * 7 + base) % 11) / 10.0;
    for (int col = 0; col < p.width; ++col) {
      const double dx = (col - cx) / rx;
      if (dx * dx + dy * dy > wobble) continue;
      const std::uint32_t shade = base + static_cast<std::uint32_t>(row) / 16 + (next() & 3);
      // 1 + shade mod 255 keeps body pixels in 1 … 255, so none is transparent; pixels outside the
      // ellipse stay 0.
      p.pixels[static_cast<std::size_t>(row) * p.width + col] =
          static_cast<std::uint16_t>(1 + shade % 255);
    }
  }
  return p;
}

// Same shape and palette indices as the 8-bit sprite, each non-zero index turned into RGB565
// through `palette`; zeros stay 0.
Slot SyntheticSprite16(int index, const Palette& palette, std::uint32_t seed) {
  Slot s = SyntheticSprite(index, seed);
  if (s) {
    for (auto& v : s->pixels) v = v == 0 ? 0 : ToRgb565(palette.at(v));
  }
  return s;
}

// Writes the header, then each record as it is made, keeping only the index in memory; empty slots
// get index entry 0. Depth is 16 for the two 16-bit formats and 8 otherwise, with zlib level 6 for
// WZL.
std::filesystem::path WriteSyntheticArchive(const std::filesystem::path& folder,
                                            const std::string& stem, SyntheticFormat format,
                                            int slot_count, std::uint32_t seed) {
  std::filesystem::create_directories(folder);
  const bool wil = format == SyntheticFormat::Wil8 || format == SyntheticFormat::Wil16;
  const bool sixteen = format == SyntheticFormat::Wil16 || format == SyntheticFormat::Wzl16;
  WilOptions wil_options;
  wil_options.bits = sixteen ? 16 : 8;
  WzlOptions wzl_options;
  wzl_options.bits = sixteen ? 16 : 8;
  wzl_options.level = 6;

  const auto picture_path = folder / Utf8Name(stem + (wil ? ".wil" : ".wzl"));
  std::ofstream out(picture_path, std::ios::binary | std::ios::trunc);
  const Bytes header =
      wil ? WilHeader(slot_count, wil_options) : WzlHeader(slot_count, wzl_options);
  out.write(reinterpret_cast<const char*>(header.data()),
            static_cast<std::streamsize>(header.size()));
  std::int64_t position = static_cast<std::int64_t>(header.size());

  Bytes index = wil ? WixHeader(slot_count, wil_options) : WzxHeader(slot_count, wzl_options);
  for (int i = 0; i < slot_count; ++i) {
    const Slot s = sixteen ? SyntheticSprite16(i, wil_options.palette, seed)
                           : SyntheticSprite(i, seed);
    if (!s) {
      PutU32(index, 0);
      continue;
    }
    const Record r = wil ? WilRecord(*s, wil_options) : WzlRecord(*s, wzl_options);
    PutU32(index, static_cast<std::uint32_t>(position));
    out.write(reinterpret_cast<const char*>(r.bytes.data()),
              static_cast<std::streamsize>(r.bytes.size()));
    position += static_cast<std::int64_t>(r.bytes.size());
  }
  // Write errors on the picture file are checked only once, after every record has been written.
  if (!out) throw std::runtime_error("archive writer: cannot write " + picture_path.string());
  WriteFile(folder / Utf8Name(stem + (wil ? ".wix" : ".wzx")), index);
  return picture_path;
}

}  // namespace pelorin::archive_writer
