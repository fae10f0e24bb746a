// Writes starting inputs for the archive fuzzers with the test-side archive writer:
//   make_archive_seeds FOLDER
// gives FOLDER/wil, FOLDER/wzl and FOLDER/wis, a few small archives each.
#include <cstdio>
#include <fstream>

#include "support/archive_writer.h"

namespace aw = pelorin::archive_writer;

namespace {

// Five slots with the second left empty, so each archive holds a gap between pictures; the modulo
// follows the depth, 256 for 8 bits and 65536 for 16, while the last picture always uses 16.
std::vector<aw::Slot> SmallSlots(int bits) {
  const int modulo = bits == 8 ? 256 : 65536;
  return {aw::NumberedPicture(3, 2, 1, -1, modulo, true), std::nullopt,
          aw::NumberedPicture(5, 3, -2, 4, modulo), aw::NumberedPicture(1, 1),
          aw::NumberedPicture(4, 2, 0, 0, 16)};
}

// For wil and wzl the file starts with the index size as two little-endian bytes and then the
// index; a 300-byte index writes 0x2C 0x01. Without the index the size reads 0xFFFF and no index
// bytes follow. A wis file holds only the picture bytes.
void Write(const std::filesystem::path& path, const aw::BuiltArchive& archive,
           bool with_index = true) {
  std::vector<std::uint8_t> bytes;
  if (archive.picture_extension != "wis") {
    const std::size_t index_size = with_index ? archive.index_bytes.size() : 0xFFFF;
    bytes.push_back(static_cast<std::uint8_t>(index_size & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(index_size >> 8));
    if (with_index) bytes.insert(bytes.end(), archive.index_bytes.begin(), archive.index_bytes.end());
  }
  bytes.insert(bytes.end(), archive.picture_bytes.begin(), archive.picture_bytes.end());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// One counter n names every seed across the three folders, so no two files share a name. Wrong
// usage returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_archive_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const char* kind : {"wil", "wzl", "wis"}) std::filesystem::create_directories(root / kind);
  int n = 0;
  // 2 generations × 2 depths × 2 row paddings give 8 archives, each written with and without its
  // index: seed0 to seed15.
  for (auto generation : {aw::WilGeneration::Old, aw::WilGeneration::New}) {
    for (int bits : {8, 16}) {
      for (bool padded : {true, false}) {
        aw::WilOptions o;
        o.generation = generation;
        o.bits = bits;
        o.padded_rows = padded;
        const auto built = aw::BuildWil(SmallSlots(bits), o);
        Write(root / "wil" / ("seed" + std::to_string(n++)), built);
        Write(root / "wil" / ("seed" + std::to_string(n++)), built, false);
      }
    }
  }
  // 4 wzl archives, each written twice: seed16 to seed23.
  for (int bits : {8, 16}) {
    for (bool compressed : {true, false}) {
      aw::WzlOptions o;
      o.bits = bits;
      o.compressed = compressed;
      // Rows are padded exactly when the pictures are compressed, so those two settings always
      // vary together here.
      o.padded_rows = compressed;
      const auto built = aw::BuildWzl(SmallSlots(bits), o);
      Write(root / "wzl" / ("seed" + std::to_string(n++)), built);
      Write(root / "wzl" / ("seed" + std::to_string(n++)), built, false);
    }
  }
  // One plain and one run-length wis archive, seed24 and seed25, each without an index size in
  // front.
  for (bool run_length : {false, true}) {
    Write(root / "wis" / ("seed" + std::to_string(n++)),
          aw::BuildWis(SmallSlots(8), {run_length, {}}));
  }

  // The variants of real client folders.
  const std::vector<aw::Slot> placeholders = {aw::TestPicture{4, 1, 0, 0, {0, 0, 0, 0}, {}},
                                              aw::TestPicture{2, 1, 0, 0, {0, 5}, {}},
                                              aw::NumberedPicture(3, 2, 1, 1)};
  {
    aw::WilOptions o;
    // The title and the index title get the same text.
    o.title = o.index_title = "Pelorin Test Studio, Ltd.";
    o.title_leftover = 0x40;
    Write(root / "wil" / ("seed" + std::to_string(n++)), aw::BuildWil(placeholders, o));
  }
  // Two 32-bit archives that differ only in the alpha passed to their pictures, seed27 and seed28.
  for (int alpha : {0, -1}) {
    aw::WilOptions o;
    o.bits = 32;
    const std::vector<aw::Slot> slots = {aw::TrueColourPicture(3, 2, alpha, 1, 1), std::nullopt,
                                         aw::TrueColourPicture(2, 2, alpha)};
    Write(root / "wil" / ("seed" + std::to_string(n++)), aw::BuildWil(slots, o));
  }
  // NewDesign archives at 16 and 32 bits, deflated or not: 4 archives written twice, seed29 to
  // seed36. The 32-bit ones use true-colour pictures and the 16-bit ones the small slots.
  for (int bits : {16, 32}) {
    for (bool deflated : {true, false}) {
      aw::WilOptions o;
      o.generation = aw::WilGeneration::NewDesign;
      o.bits = bits;
      o.deflated = deflated;
      const std::vector<aw::Slot> slots =
          bits == 32 ? std::vector<aw::Slot>{aw::TrueColourPicture(3, 2, -1), std::nullopt,
                                             aw::TrueColourPicture(2, 3, 0)}
                     : SmallSlots(16);
      const auto built = aw::BuildWil(slots, o);
      Write(root / "wil" / ("seed" + std::to_string(n++)), built);
      Write(root / "wil" / ("seed" + std::to_string(n++)), built, false);
    }
  }
  // Format 6 is the only one written uncompressed. Format 4 holds the 16-bit small slots; formats
  // 6 and 7 hold true-colour pictures around a zero-size one, and only format 7 uses alpha -1.
  for (int format : {4, 6, 7}) {
    aw::WzlOptions o;
    o.format = format;
    o.compressed = format != 6;
    const std::vector<aw::Slot> slots =
        format == 4 ? SmallSlots(16)
                    : std::vector<aw::Slot>{aw::TrueColourPicture(3, 2, format == 7 ? -1 : 0),
                                            aw::TestPicture{0, 0, 0, 0, {}, {}},
                                            aw::TrueColourPicture(2, 2, 0)};
    Write(root / "wzl" / ("seed" + std::to_string(n++)), aw::BuildWzl(slots, o));
  }
  {
    aw::WzlOptions o;
    o.alpha_plane = true;
    aw::BuiltArchive built = aw::BuildWzl(placeholders, o);
    built.SetIndexOffset(0, 40);  // inside the header: an empty slot
    Write(root / "wzl" / ("seed" + std::to_string(n++)), built);
  }
  {
    aw::WisOptions o;
    // Slot index 2 is the third slot, whose numbered picture uses modulo 65536 while the first
    // uses 256.
    o.rgb565_slots = {2};
    const std::vector<aw::Slot> slots = {aw::NumberedPicture(3, 2, 1, -1, 256, true),
                                         aw::TestPicture{4, 1, 0, 0, {0, 0, 0, 0}, {}},
                                         aw::NumberedPicture(5, 3, -2, 4, 65536)};
    Write(root / "wis" / ("seed" + std::to_string(n++)), aw::BuildWis(slots, o));
  }
  return 0;
}
