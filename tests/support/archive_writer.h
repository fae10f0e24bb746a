// A small writer of the client's picture archives, for tests, benchmarks and fixtures.
//
// Small archives are built in memory (`BuiltArchive`), where a test can then damage them on
// purpose (bad offsets, truncation, corrupt zlib data, absurd sizes, count mismatches,
// duplicate or shuffled offsets) before writing them to a folder. Large synthetic archives are
// streamed straight to disk by `WriteSyntheticArchive`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::archive_writer {

// One picture as a test describes it: pixel values top row first, width * height of them. A
// value is a palette index for 8-bit pictures and an RGB565 value for 16-bit ones; 24- and
// 32-bit pictures take theirs from `argb` (0xAARRGGBB; 24-bit ones drop the alpha).
struct TestPicture {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  std::vector<std::uint16_t> pixels;
  std::vector<std::uint32_t> argb;
};

// A slot of an archive: a picture, or an empty slot (nullopt: offset 0 in the index).
using Slot = std::optional<TestPicture>;

// A picture whose pixel values run 1, 2, 3, ... (wrapping below `modulo`, skipping 0) so
// that any misplaced row or column shows; `transparent_corner` makes the top-left pixel 0.
TestPicture NumberedPicture(int width, int height, int x = 0, int y = 0, int modulo = 256,
                            bool transparent_corner = false);

// 256 palette entries as 0xRRGGBB. Entry 0 is black.
using Palette = std::vector<std::uint32_t>;
// A palette unlike the standard one, so a test can tell which palette a reader used.
Palette DistinctPalette();
// A true-colour picture whose colours run over every channel, with a pure black top-left
// pixel; `alpha` is every pixel's alpha byte, or, when negative, alphas that vary from pixel to
// pixel (0 at the top-left, 255 and values between elsewhere).
TestPicture TrueColourPicture(int width, int height, int alpha, int x = 0, int y = 0);

// The 16-bit value a palette entry becomes in a 16-bit picture (0 stays 0, transparent).
std::uint16_t ToRgb565(std::uint32_t rrggbb);

// NewDesign: version 0x20 at offset 56, 16-byte records holding a flag byte (8: raw deflate),
// 5 more bytes and the RGB565 (or 32-bit) rows.
enum class WilGeneration { Old, New, NewDesign };

struct WilOptions {
  WilGeneration generation = WilGeneration::New;
  int bits = 8;              // 8 (indexed, palette in the file), 16 (RGB565) or 32 (B, G, R, A)
  bool padded_rows = true;   // rows padded to 4 bytes, or stored at width * bytes per pixel
  bool deflated = true;      // NewDesign: raw deflate data (flag 8), or the rows as they are
  Palette palette = DistinctPalette();
  // Titles are length-prefixed: byte 0 is the length, then the text, then `title_leftover`
  // in every byte left of the 44.
  std::string title = "ILIB v1.0-WEMADE Entertainment inc.";
  std::string index_title = "INDX v1.0-WEMADE Entertainment inc.";
  std::uint8_t title_leftover = 0;
  std::optional<std::uint32_t> colour_count;       // default: 256, 65536 or 0xFFFFFFFF by the bits
  std::optional<std::int32_t> index_count;         // default: the number of slots
  std::optional<std::int32_t> picture_file_count;  // default: the number of slots
  // Order in which the slots' records are stored (a permutation of slot numbers); empty means
  // in slot order. A reversed order gives decreasing offsets.
  std::vector<int> storage_order;
};

struct WzlOptions {
  int bits = 8;              // 8 (pixel format 3) or 16 (pixel format 5, RGB565)
  // The format byte itself, 3 to 7 (4: 15-bit, stored as RGB565; 6: 24-bit; 7: 32-bit); it
  // decides the bits when set.
  std::optional<int> format;
  // Byte +1 = 9 and an alpha plane of a byte a pixel after the rows.
  bool alpha_plane = false;
  bool compressed = true;    // zlib through the real library, or raw rows (length 0)
  bool padded_rows = true;
  int level = 9;             // zlib compression level
  std::string title = "www.shandagames.com";
  std::optional<std::int32_t> index_count;
  std::optional<std::int32_t> picture_file_count;
  std::vector<int> storage_order;
};

struct WisOptions {
  bool run_length = false;        // every 8-bit record run-length encoded, or plain
  std::vector<int> rgb565_slots;  // slots stored as raw RGB565 rows (flag 2), top row first
};

// An archive held in memory: the picture file, the index file (empty for .wis) and where each
// slot's record and pixel data were placed.
struct BuiltArchive {
  std::string picture_extension;  // "wil", "wzl" or "wis"
  std::string index_extension;    // "wix", "wzx" or empty
  std::vector<std::uint8_t> picture_bytes;
  std::vector<std::uint8_t> index_bytes;
  std::vector<std::int64_t> record_offsets;  // per slot; 0 for an empty slot
  std::vector<std::int64_t> data_offsets;    // per slot: where its pixel (or zlib) data begins
  std::vector<std::int64_t> data_sizes;      // per slot: bytes of pixel (or zlib) data
  std::int64_t first_entry_offset = 0;       // where the index's offset table begins

  // Hooks for the faults real files have.
  void SetIndexOffset(int slot, std::uint32_t offset);   // any value: 0xFFFFFFFF, past the end
  void SetIndexCount(std::int32_t count);                // the count the index states
  void SetPictureFileCount(std::int32_t count);          // the count the picture file states
  void SetRecordSize(int slot, int width, int height);   // rewrites the record's header
  void SetWzlDataLength(int slot, std::int32_t length);  // the WZL header's data length
  void CorruptData(int slot);                            // garbles the middle of the data
  void TruncatePictureFile(std::int64_t size);
  void DropIndexEntries(int count);                      // shortens the index file itself
  void PokePicture(std::int64_t offset, std::uint8_t value);

  // Writes <folder>/<stem>.<ext> (and the index unless `with_index` is false; `stem` is
  // UTF-8); extensions
  // in lower case unless `upper_case_extensions`. Returns the picture file's path.
  std::filesystem::path WriteTo(const std::filesystem::path& folder, const std::string& stem,
                                bool with_index = true,
                                bool upper_case_extensions = false) const;
};

// A WZL slot of width and height 0 is written as a blank: a record of 16 zero bytes.
BuiltArchive BuildWil(const std::vector<Slot>& slots, const WilOptions& options = {});
BuiltArchive BuildWzl(const std::vector<Slot>& slots, const WzlOptions& options = {});
BuiltArchive BuildWis(const std::vector<Slot>& slots, const WisOptions& options = {});

// Run-length encoding as .wis files store it (a count and a byte, or 0, n and n literal bytes).
std::vector<std::uint8_t> RunLengthEncode(const std::vector<std::uint8_t>& bytes);
// zlib as WZL files store it.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& bytes, int level = 9);
// Raw deflate data, without zlib's header and check value, as new-design WIL files store it.
std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& bytes);

// The rows of a picture as stored: bottom row first (or top row first), padded or not; 8, 16,
// 24 or 32 bits a pixel.
std::vector<std::uint8_t> StoredRows(const TestPicture& picture, int bits, bool padded,
                                     bool bottom_up = true);

// A realistic synthetic monster archive: sprites of 50-200 px each way with large
// transparent areas (an irregular body on an empty background), every 97th slot empty.
// Deterministic for a given seed; slot `index`'s picture is `SyntheticSprite(index, seed)`.
Slot SyntheticSprite(int index, std::uint32_t seed = 1);
// The same sprite with its palette indices turned into RGB565 through `palette`.
Slot SyntheticSprite16(int index, const Palette& palette, std::uint32_t seed = 1);

enum class SyntheticFormat { Wil8, Wil16, Wzl8, Wzl16 };
// Streams a synthetic archive of `slot_count` slots to <folder>/<stem>.* without holding it
// in memory. Returns the picture file's path.
std::filesystem::path WriteSyntheticArchive(const std::filesystem::path& folder,
                                            const std::string& stem, SyntheticFormat format,
                                            int slot_count = 10000, std::uint32_t seed = 1);

}  // namespace pelorin::archive_writer
