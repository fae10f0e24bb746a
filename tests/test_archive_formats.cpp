// Every format the readers support, written by the test-side writer and read back: the
// decoded pixels, sizes, offsets and what the archive says about itself.
#include <gtest/gtest.h>

#include <thread>

#include "archive/archive.h"
#include "archive/standard_palette.h"
#include "support/archive_expectations.h"
#include "support/archive_writer.h"

namespace pelorin::archive {
namespace {

namespace aw = archive_writer;
using testing::ExpectedRgba16;
using testing::ExpectedRgba8;
using testing::TempFolder;

// Copies the reader's standard palette into a plain vector, the same form as
// aw::DistinctPalette(), so either can be passed as the palette argument of ExpectedRgba8.
std::vector<std::uint32_t> StandardPaletteEntries() {
  return {StandardPalette().begin(), StandardPalette().end()};
}

// Pictures whose widths cover every padding remainder, with odd offsets and transparency.
std::vector<aw::Slot> Sprites(int bits) {
  // Slot order matters to other tests: 0 is 5x3, 1 is 6x4, 2 is empty, 3 is 7x2, 4 is 8x5, 5 is
  // the 1x1 placeholder and 6 is 33x9. SharedOffsets relies on these indices.
  std::vector<aw::Slot> slots;
  // Pixel values are numbered modulo 256 for 8-bit archives so every value is a palette index, and
  // modulo 65536 for 16-bit ones so every value fits one stored pixel.
  const int modulo = bits == 8 ? 256 : 65536;
  // Widths 5, 6, 7 and 8 leave remainders 1, 2, 3 and 0 against a four-byte row. At 8 bits a
  // 5-wide row is 5 bytes unpadded and 8 padded, so padded and unpadded files differ for every
  // width but 8.
  slots.push_back(aw::NumberedPicture(5, 3, -2, -7, modulo, true));
  slots.push_back(aw::NumberedPicture(6, 4, 10, 20, modulo));
  // DecodesEveryPictureExactly expects this slot to decode as Empty, and it still counts toward
  // index_count and SlotCount.
  slots.push_back(std::nullopt);  // an empty slot
  slots.push_back(aw::NumberedPicture(7, 2, -300, 400, modulo, true));
  slots.push_back(aw::NumberedPicture(8, 5, 0, 0, modulo));
  // The decode test treats any width-1 slot as Empty, so this picture is expected to read back as
  // an empty slot even though it is written.
  slots.push_back(aw::NumberedPicture(1, 1));  // a 1 x 1 placeholder
  slots.push_back(aw::NumberedPicture(33, 9, 3, -3, modulo, true));
  return slots;
}

// One parametrised case: a builder that turns slots into an archive, plus what the opened archive
// must report about itself.
struct FormatCase {
  std::string name;
  // Takes the slot list and returns the built archive, which the test then writes to a folder.
  std::function<aw::BuiltArchive(const std::vector<aw::Slot>&)> build;
  // Selects the Sprites modulo and whether pixels are checked with ExpectedRgba8 or
  // ExpectedRgba16.
  int bits;
  Format format;
  Generation generation;
  PixelFormat pixel_format;
  // Only read when bits is 8: WIL cases use the file's own DistinctPalette, WZL cases the standard
  // palette.
  std::vector<std::uint32_t> palette;  // for 8-bit pictures
};

// Builds 16 cases: 8 WIL cases (two generations, two depths, padded or not) and 8 WZL cases (two
// depths, zlib or raw, padded or not).
std::vector<FormatCase> FormatCases() {
  std::vector<FormatCase> cases;
  for (auto generation : {aw::WilGeneration::Old, aw::WilGeneration::New}) {
    for (int bits : {8, 16}) {
      for (bool padded : {true, false}) {
        aw::WilOptions options;
        options.generation = generation;
        options.bits = bits;
        options.padded_rows = padded;
        // Names come out as, for example, "wil_old_8_padded". The lambda captures options by
        // value, so each case keeps its own settings after the loop variable is gone.
        cases.push_back({std::string("wil_") + (generation == aw::WilGeneration::Old ? "old" : "new") +
                             "_" + std::to_string(bits) + (padded ? "_padded" : "_unpadded"),
                         [options](const auto& slots) { return aw::BuildWil(slots, options); },
                         bits, Format::Wil,
                         generation == aw::WilGeneration::Old ? Generation::Old : Generation::New,
                         bits == 8 ? PixelFormat::Indexed8 : PixelFormat::Rgb565,
                         aw::DistinctPalette()});
      }
    }
  }
  // WZL has no generation, so these cases expect Generation::NotApplicable; their 8-bit pictures
  // are checked against the standard palette. A name reads, for example, "wzl_16_zlib_unpadded".
  for (int bits : {8, 16}) {
    for (bool compressed : {true, false}) {
      for (bool padded : {true, false}) {
        aw::WzlOptions options;
        options.bits = bits;
        options.compressed = compressed;
        options.padded_rows = padded;
        cases.push_back({"wzl_" + std::to_string(bits) + (compressed ? "_zlib" : "_raw") +
                             (padded ? "_padded" : "_unpadded"),
                         [options](const auto& slots) { return aw::BuildWzl(slots, options); },
                         bits, Format::Wzl, Generation::NotApplicable,
                         bits == 8 ? PixelFormat::Indexed8 : PixelFormat::Rgb565,
                         StandardPaletteEntries()});
      }
    }
  }
  return cases;
}

// googletest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of a byte dump of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class EveryFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EveryFormat, DecodesEveryPictureExactly) {
  const FormatCase& c = GetParam();
  const std::vector<aw::Slot> slots = Sprites(c.bits);
  TempFolder folder;
  // WriteTo returns the path of the picture file, so the archive is opened from the picture file
  // rather than from its index.
  const auto picture_file = c.build(slots).WriteTo(folder.path(), "Mon3");
  const auto archive = OpenArchive(picture_file);

  const ArchiveInfo& info = archive->Info();
  EXPECT_EQ(info.format, c.format);
  EXPECT_EQ(info.generation, c.generation);
  EXPECT_EQ(info.pixel_format, c.pixel_format);
  // All seven slots count, the empty one and the placeholder included, so every count must be 7.
  EXPECT_EQ(info.index_count, static_cast<std::int64_t>(slots.size()));
  EXPECT_EQ(info.picture_file_count, static_cast<std::int64_t>(slots.size()));
  EXPECT_EQ(archive->SlotCount(), static_cast<std::int64_t>(slots.size()));
  // The streamed front() is only evaluated when the expectation fails, that is when warnings holds
  // at least one entry.
  EXPECT_TRUE(info.warnings.empty()) << info.warnings.front();

  for (std::size_t i = 0; i < slots.size(); ++i) {
    const DecodeResult result = archive->Decode(static_cast<std::int64_t>(i));
    const SlotHeader header = archive->Header(static_cast<std::int64_t>(i));
    // Header must agree with a full Decode on the slot's state, for empty slots as well as
    // pictures.
    EXPECT_EQ(header.state, result.state) << i;
    if (!slots[i] || slots[i]->width == 1) {
      EXPECT_EQ(result.state, SlotState::Empty) << i;
      continue;
    }
    const aw::TestPicture& p = *slots[i];
    // ASSERT ends the test at the first slot that fails to decode, because the checks below would
    // only compare an empty result.
    ASSERT_EQ(result.state, SlotState::Picture) << i << ": " << result.damage;
    EXPECT_EQ(result.picture.width, p.width);
    EXPECT_EQ(result.picture.height, p.height);
    EXPECT_EQ(result.picture.x, p.x);
    EXPECT_EQ(result.picture.y, p.y);
    // Header gives width and x without decoding the pixels, so both are checked against the
    // written picture too.
    EXPECT_EQ(header.width, p.width);
    EXPECT_EQ(header.x, p.x);
    EXPECT_EQ(result.picture.rgba, c.bits == 8 ? ExpectedRgba8(p, c.palette) : ExpectedRgba16(p))
        << "slot " << i;
  }
  // Indices below zero or equal to SlotCount (7 here) must yield an Empty result rather than fail.
  EXPECT_EQ(archive->Decode(-1).state, SlotState::Empty);
  EXPECT_EQ(archive->Decode(archive->SlotCount()).state, SlotState::Empty);
}

TEST_P(EveryFormat, OpensFromTheIndexFileInAnyLetterCase) {
  const FormatCase& c = GetParam();
  TempFolder folder;
  // Both files are written with upper-case names and extensions; this returned picture path is
  // renamed below.
  const auto upper_picture =
      c.build(Sprites(c.bits)).WriteTo(folder.path(), "Mon12", true, /*upper_case=*/true);
  // The picture file in mixed case (Mon12.Wil), the index in upper case (Mon12.WIX).
  auto picture_file = upper_picture;
  picture_file.replace_extension(c.format == Format::Wil ? ".Wil" : ".Wzl");
  // Through a third name: a case-only rename is a no-op on some file systems.
  std::filesystem::rename(upper_picture, folder.path() / "renaming");
  std::filesystem::rename(folder.path() / "renaming", picture_file);
  // The index path keeps the upper-case stem and extension, for example Mon12.WIX, which is what
  // WriteTo left on disk.
  auto index_file = upper_picture;
  index_file.replace_extension(c.format == Format::Wil ? ".WIX" : ".WZX");

  const auto archive = OpenArchive(index_file);
  // Info must report the files under their actual on-disk spelling, so opening matches names
  // without regard to letter case.
  EXPECT_EQ(archive->Info().picture_file, picture_file);
  EXPECT_EQ(archive->Info().index_file, index_file);
  // Slot 1 holds the 6x4 picture, so a Picture result shows records are found through the index
  // that was opened.
  EXPECT_EQ(archive->Decode(1).state, SlotState::Picture);
  // The lookup also runs the other way: from the mixed-case picture file to the upper-case index.
  EXPECT_EQ(OpenArchive(picture_file)->Info().index_file, index_file);
}

// The name function supplies each case's name as its test suffix, and those names use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Archives, EveryFormat, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return info.param.name; });

TEST(WilPalette, EightBitPicturesUseTheFilesOwnPalette) {
  TempFolder folder;
  const auto slots = Sprites(8);
  // The checks below use ExpectedRgba8, so this relies on BuildWil's default options writing 8-bit
  // pictures.
  const auto archive = OpenArchive(aw::BuildWil(slots).WriteTo(folder.path(), "Mon1"));
  // The writer's palette differs from the standard one in entry 1.
  ASSERT_NE(aw::DistinctPalette()[1], StandardPalette()[1]);
  EXPECT_EQ(archive->Decode(1).picture.rgba, ExpectedRgba8(*slots[1], aw::DistinctPalette()));
}

TEST(Wis, PlainAndRunLengthRecordsDecodeTopRowFirst) {
  // Slot 0 has odd width and transparency; slot 1 is wider, with values numbered modulo 4.
  std::vector<aw::Slot> slots = {aw::NumberedPicture(5, 3, -1, 2, 256, true),
                                 aw::NumberedPicture(40, 6, 7, -8, 4)};
  // Long runs so the run-length form really repeats bytes.
  aw::TestPicture runs{30, 4, 0, 0, std::vector<std::uint16_t>(120, 0), {}};
  // 30x4 gives 120 pixels: the first 60, two rows, stay 0 and the last 60 are 200, which gives
  // runs long enough to repeat bytes.
  for (int i = 60; i < 120; ++i) runs.pixels[i] = 200;
  slots.push_back(runs);
  // The same slots are written once plain and once run-length encoded, each time into a fresh
  // folder.
  for (bool run_length : {false, true}) {
    TempFolder folder;
    const auto archive =
        OpenArchive(aw::BuildWis(slots, {run_length, {}}).WriteTo(folder.path(), "Magic"));
    EXPECT_EQ(archive->Info().format, Format::Wis);
    ASSERT_EQ(archive->SlotCount(), 3);
    for (std::int64_t i = 0; i < 3; ++i) {
      const DecodeResult result = archive->Decode(i);
      ASSERT_EQ(result.state, SlotState::Picture) << result.damage;
      EXPECT_EQ(result.picture.x, slots[i]->x);
      // .wis pictures are checked against the standard palette.
      EXPECT_EQ(result.picture.rgba, ExpectedRgba8(*slots[i], StandardPaletteEntries()))
          << "slot " << i << (run_length ? " run-length" : " plain");
    }
  }
}

TEST(SharedOffsets, DuplicateAndDecreasingOffsetsDecode) {
  const auto slots = Sprites(8);
  aw::WilOptions options;
  options.padded_rows = false;  // unpadded: the stride must come from the distinct offsets
  // Slot 2 is left out because the empty slot has no record; slot 6 is stored first and slot 0
  // last.
  options.storage_order = {6, 5, 4, 3, 1, 0};  // records stored last slot first
  aw::BuiltArchive built = aw::BuildWil(slots, options);
  // Points slot 2's index entry at slot 3's record, so two entries share one offset while the
  // others decrease with slot number.
  built.SetIndexOffset(2, static_cast<std::uint32_t>(built.record_offsets[3]));  // shares 3's
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
  // The shared record must decode the same through both slots.
  EXPECT_EQ(archive->Decode(2).picture.rgba, archive->Decode(3).picture.rgba);
  EXPECT_EQ(archive->Decode(2).picture.rgba, ExpectedRgba8(*slots[3], aw::DistinctPalette()));
  // Slots 6 and 0 are the records stored first and last, which checks both ends of the reversed
  // order.
  EXPECT_EQ(archive->Decode(6).picture.rgba, ExpectedRgba8(*slots[6], aw::DistinctPalette()));
  EXPECT_EQ(archive->Decode(0).picture.rgba, ExpectedRgba8(*slots[0], aw::DistinctPalette()));
}

TEST(Threads, SeveralThreadsDecodeOneArchiveAtOnce) {
  TempFolder folder;
  // A synthetic 8-bit WZL archive of 200 slots.
  const auto path = aw::WriteSyntheticArchive(folder.path(), "Mon1", aw::SyntheticFormat::Wzl8, 200);
  const auto archive = OpenArchive(path);
  std::vector<std::vector<std::uint8_t>> serial(200);
  // The single-threaded results are the baseline the parallel decodes are compared with.
  for (int i = 0; i < 200; ++i) serial[i] = archive->Decode(i).picture.rgba;
  std::vector<std::vector<std::uint8_t>> parallel(200);
  std::vector<std::thread> threads;
  // Thread t takes slots t, t+4, t+8 and so on; thread 1 takes 1, 5 and up to 197. Each slot is
  // written by one thread, so no two threads write the same element of parallel.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t; i < 200; i += 4) parallel[i] = archive->Decode(i).picture.rgba;
    });
  }
  // All threads are joined before parallel is read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(parallel, serial);
  // Without this check the comparison would also pass if every decode came back empty; slot 0 must
  // hold pixels.
  EXPECT_FALSE(serial[0].empty());
}

TEST(Synthetic, EveryFormatOfTheBenchmarkArchiveDecodes) {
  TempFolder folder;
  for (auto format : {aw::SyntheticFormat::Wil8, aw::SyntheticFormat::Wil16,
                      aw::SyntheticFormat::Wzl8, aw::SyntheticFormat::Wzl16}) {
    // The file stem is numbered from the format's enum value, so the four archives in the shared
    // folder get different names.
    const auto archive = OpenArchive(aw::WriteSyntheticArchive(folder.path(), "Mon" +
                                     std::to_string(static_cast<int>(format) + 1), format, 120));
    ASSERT_EQ(archive->SlotCount(), 120);
    for (int i = 0; i < 120; ++i) {
      // SyntheticSprite(i) gives what slot i was written as, or nullopt for a slot written empty.
      const aw::Slot expected = aw::SyntheticSprite(i);
      const DecodeResult result = archive->Decode(i);
      ASSERT_EQ(result.state, expected ? SlotState::Picture : SlotState::Empty) << i;
      if (!expected) continue;
      // The 8-bit WIL archive decodes with its own DistinctPalette and the 8-bit WZL with the
      // standard palette; both 16-bit formats are compared with SyntheticSprite16.
      if (format == aw::SyntheticFormat::Wil8) {
        EXPECT_EQ(result.picture.rgba, ExpectedRgba8(*expected, aw::DistinctPalette()));
      } else if (format == aw::SyntheticFormat::Wzl8) {
        EXPECT_EQ(result.picture.rgba, ExpectedRgba8(*expected, StandardPaletteEntries()));
      } else {
        EXPECT_EQ(result.picture.rgba,
                  ExpectedRgba16(*aw::SyntheticSprite16(i, aw::DistinctPalette())));
      }
    }
  }
}

}  // namespace
}  // namespace pelorin::archive
