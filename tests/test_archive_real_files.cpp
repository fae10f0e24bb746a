// The variants that users' client folders hold, written by the test-side writer: titles that
// are not "ILIB"/"INDX", 32-bit files with and without alpha, placeholder records, the new
// design of WIL file, every WZL pixel format and blank record, and the .wis table walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/archive.h"
#include "archive/standard_palette.h"
#include "support/archive_expectations.h"
#include "support/archive_writer.h"

namespace pelorin::archive {
namespace {

namespace aw = archive_writer;
using testing::ExpectedRgba16;
using testing::ExpectedRgba8;
using testing::ExpectedRgbaTrueColour;
using ::testing::HasSubstr;
using testing::TempFolder;

// Copies the standard palette into a vector for ExpectedRgba8.
std::vector<std::uint32_t> StandardPaletteEntries() {
  return {StandardPalette().begin(), StandardPalette().end()};
}

// What slot `i` must decode to: nullopt for an empty slot.
using Expected = std::vector<std::optional<std::vector<std::uint8_t>>>;

// Checks the slot count, then each slot's decode and header state, and for pictures the width, x,
// y and pixels. Height is not compared. slots is indexed in parallel with expected, so it must
// hold a picture wherever expected does.
void ExpectSlots(const Archive& archive, const std::vector<aw::Slot>& slots,
                 const Expected& expected) {
  // ASSERT stops here, so a count mismatch cannot run the loop past the archive's slots.
  ASSERT_EQ(archive.SlotCount(), static_cast<std::int64_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const DecodeResult result = archive.Decode(index);
    const SlotHeader header = archive.Header(index);
    if (!expected[i]) {
      EXPECT_EQ(result.state, SlotState::Empty) << "slot " << i << ": " << result.damage;
      EXPECT_EQ(header.state, SlotState::Empty) << "slot " << i;
      continue;
    }
    ASSERT_EQ(result.state, SlotState::Picture) << "slot " << i << ": " << result.damage;
    EXPECT_EQ(header.state, SlotState::Picture) << "slot " << i;
    EXPECT_EQ(result.picture.width, slots[i]->width) << "slot " << i;
    EXPECT_EQ(result.picture.x, slots[i]->x) << "slot " << i;
    EXPECT_EQ(result.picture.y, slots[i]->y) << "slot " << i;
    EXPECT_EQ(result.picture.rgba, *expected[i]) << "slot " << i;
  }
}

// --- Titles: recognised by structure, whatever the title says. -------------------------------

TEST(Titles, AnyTitleOpensWhenTheStructureFits) {
  struct Case {
    std::string name;
    std::string title;
    std::string index_title;
    // The byte that fills the title field after the title text.
    std::uint8_t leftover;
  };
  // maker_25 has a 25-character title and filler 0x40; editor_text uses different titles for the
  // picture file and the index; no_title leaves both empty with zero filler.
  const std::vector<Case> cases = {
      // A maker's name of 25 characters and no ILIB/INDX; leftover bytes that are not zeros
      // (0x40 at byte 26 too).
      {"maker_25", "Pelorin Test Studio, Ltd.", "Pelorin Test Studio, Ltd.", 0x40},
      {"editor_text", "saved by some picture editor", "whatever index", 0xCC},
      {"no_title", "", "", 0},
  };
  const std::vector<aw::Slot> slots = {aw::NumberedPicture(5, 3, -2, 7, 256, true),
                                       aw::NumberedPicture(6, 2, 1, 1)};
  for (const Case& c : cases) {
    for (auto generation : {aw::WilGeneration::Old, aw::WilGeneration::New}) {
      SCOPED_TRACE(c.name + (generation == aw::WilGeneration::Old ? " old" : " new"));
      aw::WilOptions options;
      options.generation = generation;
      options.title = c.title;
      options.index_title = c.index_title;
      options.title_leftover = c.leftover;
      TempFolder folder;
      const auto archive = OpenArchive(aw::BuildWil(slots, options).WriteTo(folder.path(), "Mon5"));
      EXPECT_EQ(archive->Info().generation,
                generation == aw::WilGeneration::Old ? Generation::Old : Generation::New);
      // No title, not even an unusual one, may produce a warning.
      EXPECT_TRUE(archive->Info().warnings.empty()) << archive->Info().warnings.front();
      // 8-bit WIL pictures decode with the file's own palette, whatever the title says.
      ExpectSlots(*archive, slots,
                  {ExpectedRgba8(*slots[0], aw::DistinctPalette()),
                   ExpectedRgba8(*slots[1], aw::DistinctPalette())});
    }
  }
}

// --- 32-bit WIL files: the colour count is unsigned, and alpha 0 everywhere means opaque. -----

TEST(TrueColour, ColourCountsOtherThanTheThreeAre32BitWithAlphaRules) {
  struct Case {
    std::string name;
    std::uint32_t colour_count;
    // TrueColourPicture takes 0 for alpha zero everywhere and -1 for varying alpha.
    int alpha;  // TrueColourPicture's alpha: 0 everywhere, or varying (-1)
  };
  // 0xFFFFFFFF, read as an unsigned count, and 273 are both counts that must still open as 32-bit.
  const std::vector<Case> cases = {
      {"all_ones_alpha_zero", 0xFFFFFFFFu, 0},
      {"all_ones_alpha_kept", 0xFFFFFFFFu, -1},
      {"odd_count_alpha_zero", 273, 0},
  };
  for (const Case& c : cases) {
    for (auto generation : {aw::WilGeneration::Old, aw::WilGeneration::New}) {
      SCOPED_TRACE(c.name + (generation == aw::WilGeneration::Old ? " old" : " new"));
      const std::vector<aw::Slot> slots = {aw::TrueColourPicture(5, 3, c.alpha, 4, -4),
                                           aw::TrueColourPicture(3, 4, c.alpha)};
      aw::WilOptions options;
      options.generation = generation;
      options.bits = 32;
      // Whatever the count field holds, the archive must report Bgra32.
      options.colour_count = c.colour_count;
      TempFolder folder;
      const auto archive = OpenArchive(aw::BuildWil(slots, options).WriteTo(folder.path(), "Mon6"));
      EXPECT_EQ(archive->Info().pixel_format, PixelFormat::Bgra32);
      ExpectSlots(*archive, slots,
                  {ExpectedRgbaTrueColour(*slots[0], 32), ExpectedRgbaTrueColour(*slots[1], 32)});
    }
  }
}

// A 3x1 picture with alpha 0 everywhere. The expectation takes its first pixel as pure black.
TEST(TrueColour, AlphaZeroEverywhereMakesOnlyPureBlackTransparent) {
  const aw::TestPicture picture = aw::TrueColourPicture(3, 1, 0);
  aw::WilOptions options;
  options.bits = 32;
  TempFolder folder;
  const auto archive = OpenArchive(aw::BuildWil({picture}, options).WriteTo(folder.path(), "Mon1"));
  const auto rgba = archive->Decode(0).picture.rgba;
  // 3 pixels of 4 bytes each: bytes 0 to 3 are the black pixel, and bytes 7 and 11 are the other
  // two pixels' alpha.
  ASSERT_EQ(rgba.size(), 12u);
  EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(rgba[7], 255);
  EXPECT_EQ(rgba[11], 255);
}

// --- Placeholders: 1 x 1 records, and records of up to 4 pixels with nothing visible. --------

struct PlaceholderCase {
  // One archive kind to test placeholders with: its builder, its pixel depth, and for 8-bit the
  // palette to expect.
  std::string name;
  std::function<aw::BuiltArchive(const std::vector<aw::Slot>&)> build;
  int bits;
  std::vector<std::uint32_t> palette;
};

TEST(Placeholders, TinyInvisibleRecordsAreEmptySlotsAndTinyVisibleOnesStayPictures) {
  // Returns a builder with bits and padding captured by value, so each case keeps its own
  // settings.
  const auto wil = [](int bits, bool padded) {
    return [=](const std::vector<aw::Slot>& s) {
      aw::WilOptions o;
      o.bits = bits;
      o.padded_rows = padded;
      return aw::BuildWil(s, o);
    };
  };
  const auto wzl = [](int bits, bool compressed) {
    return [=](const std::vector<aw::Slot>& s) {
      aw::WzlOptions o;
      o.bits = bits;
      o.compressed = compressed;
      return aw::BuildWzl(s, o);
    };
  };
  // The wis case uses BuildWis's defaults, and its 8-bit pictures are checked against the standard
  // palette.
  const std::vector<PlaceholderCase> cases = {
      {"wil_8_padded", wil(8, true), 8, aw::DistinctPalette()},
      {"wil_8_unpadded", wil(8, false), 8, aw::DistinctPalette()},
      // A 16-bit 1 x 1 record padded to 4 data bytes, as real files store it.
      {"wil_16_padded", wil(16, true), 16, {}},
      {"wzl_8_zlib", wzl(8, true), 8, StandardPaletteEntries()},
      {"wzl_16_raw", wzl(16, false), 16, {}},
      {"wis_8", [](const auto& s) { return aw::BuildWis(s); }, 8, StandardPaletteEntries()},
  };
  const aw::TestPicture one_visible{1, 1, 0, 0, {7}, {}};  // 1 x 1: empty even so
  const aw::TestPicture four_blank{4, 1, 0, 0, {0, 0, 0, 0}, {}};
  const aw::TestPicture two_by_two_blank{2, 2, 0, 0, {0, 0, 0, 0}, {}};
  const aw::TestPicture tiny_visible{2, 1, 3, 3, {0, 9}, {}};         // one pixel shows
  const aw::TestPicture five_blank{5, 1, 0, 0, {0, 0, 0, 0, 0}, {}};  // 5 pixels: a picture
  for (const PlaceholderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Expected result: a 1x1 record is Empty even when visible, and records of at most 4 pixels
    // are Empty when all are zero. A 2-pixel record with one visible pixel, or 5 blank pixels,
    // stays a Picture.
    const std::vector<aw::Slot> slots = {one_visible,  four_blank, two_by_two_blank,
                                         tiny_visible, five_blank, aw::NumberedPicture(6, 3)};
    // The palette is only used when bits is 8; 16-bit pictures have none.
    const auto expected = [&](const aw::TestPicture& p) {
      return c.bits == 8 ? ExpectedRgba8(p, c.palette) : ExpectedRgba16(p);
    };
    TempFolder folder;
    const auto archive = OpenArchive(c.build(slots).WriteTo(folder.path(), "Mon2"));
    ExpectSlots(*archive, slots,
                {std::nullopt, std::nullopt, std::nullopt, expected(tiny_visible),
                 expected(five_blank), expected(*slots[5])});
  }
}

// In 32-bit files, blank means no visible pixel under the alpha rule that applies to the record.
TEST(Placeholders, ThirtyTwoBitBlanksWithAnyAlphaAreEmpty) {
  // All three pixels zero, alpha included, so the record is Empty.
  aw::TestPicture blank = aw::TrueColourPicture(3, 1, 0);
  blank.argb = {0, 0, 0};
  aw::TestPicture clear = aw::TrueColourPicture(2, 2, 0);
  // Alpha 0 everywhere with non-zero colours: every pixel reads as opaque, so the 2x2 record is a
  // Picture.
  for (auto& v : clear.argb) v &= 0xFFFFFF;  // colours, alpha 0 everywhere: opaque
  // Pixel 0 is red with alpha 0 and pixel 1 has alpha 0x80. Because alpha is stored, pixel 0 is
  // transparent, but pixel 1 shows, so this is still a Picture.
  aw::TestPicture see_through{2, 1, 0, 0, {}, {0x00FF0000, 0x00123456}};
  see_through.argb[1] |= 0x80000000;  // alpha stored: pixel 0 is transparent
  aw::WilOptions options;
  options.bits = 32;
  TempFolder folder;
  const std::vector<aw::Slot> slots = {blank, clear, see_through};
  const auto archive = OpenArchive(aw::BuildWil(slots, options).WriteTo(folder.path(), "Mon1"));
  ExpectSlots(
      *archive, slots,
      {std::nullopt, ExpectedRgbaTrueColour(clear, 32), ExpectedRgbaTrueColour(see_through, 32)});
}

// --- The new design of WIL file. -------------------------------------------------------------

struct DesignCase {
  std::string name;
  int bits;
  bool deflated;
  bool padded;
  // Passed to TrueColourPicture for 32-bit cases: 0 for alpha zero everywhere, -1 for varying
  // alpha.
  int alpha;  // 32-bit pictures
};

// Both lists hold an empty slot 1. Only the 16-bit list adds a 1x1 placeholder, as slot 3.
std::vector<aw::Slot> DesignSlots(const DesignCase& c) {
  if (c.bits == 32) {
    return {aw::TrueColourPicture(5, 3, c.alpha, -3, 9), std::nullopt,
            aw::TrueColourPicture(7, 2, c.alpha, 2, 2)};
  }
  return {aw::NumberedPicture(5, 3, -3, 9, 65536, true), std::nullopt,
          aw::NumberedPicture(7, 2, 2, 2, 65536), aw::NumberedPicture(1, 1)};
}

// Empty slots and width-1 records are expected Empty; the rest are expected as 16-bit or 32-bit
// pixels.
Expected DesignExpected(const DesignCase& c, const std::vector<aw::Slot>& slots) {
  Expected expected;
  for (const aw::Slot& slot : slots) {
    if (!slot || slot->width == 1) {
      expected.push_back(std::nullopt);
    } else {
      expected.push_back(c.bits == 32 ? ExpectedRgbaTrueColour(*slot, 32) : ExpectedRgba16(*slot));
    }
  }
  return expected;
}

class NewDesign : public ::testing::TestWithParam<DesignCase> {};

TEST_P(NewDesign, DecodesEveryPictureWithAndWithoutItsIndex) {
  const DesignCase& c = GetParam();
  const auto slots = DesignSlots(c);
  aw::WilOptions options;
  options.generation = aw::WilGeneration::NewDesign;
  options.bits = c.bits;
  options.deflated = c.deflated;
  options.padded_rows = c.padded;
  // Built once and written twice, with and without its index, so both opens read identical
  // records.
  const aw::BuiltArchive built = aw::BuildWil(slots, options);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon8"));
  EXPECT_EQ(archive->Info().generation, Generation::NewDesign);
  EXPECT_EQ(archive->Info().pixel_format, c.bits == 32 ? PixelFormat::Bgra32 : PixelFormat::Rgb565);
  EXPECT_TRUE(archive->Info().warnings.empty()) << archive->Info().warnings.front();
  ExpectSlots(*archive, slots, DesignExpected(c, slots));

  // Without the index the records are walked; the empty slot has no record then.
  TempFolder alone;
  // Without an index the reader walks the records in file order, so slot numbers come from stored
  // records only.
  const auto walked = OpenArchive(built.WriteTo(alone.path(), "Mon8", /*with_index=*/false));
  EXPECT_EQ(walked->Info().generation, Generation::NewDesign);
  // Drops the empty slot, which has no record to walk. The 1x1 placeholder is a record and remains
  // an Empty slot.
  std::vector<aw::Slot> stored;
  for (const aw::Slot& slot : slots) {
    if (slot) stored.push_back(slot);
  }
  ExpectSlots(*walked, stored, DesignExpected(c, stored));
}

// Covers deflated and stored data, padded and unpadded 16-bit rows, and 32-bit with each alpha
// rule.
INSTANTIATE_TEST_SUITE_P(
    Archives, NewDesign,
    ::testing::Values(DesignCase{"deflated_16_padded", 16, true, true, 0},
                      DesignCase{"deflated_16_unpadded", 16, true, false, 0},
                      DesignCase{"stored_16", 16, false, true, 0},
                      DesignCase{"deflated_32_alpha_kept", 32, true, false, -1},
                      DesignCase{"deflated_32_alpha_zero", 32, true, false, 0}),
    [](const auto& info) { return info.param.name; });

TEST(NewDesignStructure, RecognisedByItsRecordsWhenTheVersionFieldSaysOtherwise) {
  const DesignCase c{"deflated_16", 16, true, true, 0};
  const auto slots = DesignSlots(c);
  aw::WilOptions options;
  options.generation = aw::WilGeneration::NewDesign;
  options.bits = 16;
  aw::BuiltArchive built = aw::BuildWil(slots, options);
  // Overwrites one byte of the picture file.
  built.PokePicture(56, 0x02);  // no longer 0x20
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon8"));
  // The generation must still be recognised, but the reader adds a warning that names the new
  // design layout.
  EXPECT_EQ(archive->Info().generation, Generation::NewDesign);
  EXPECT_THAT(archive->Info().warnings, ::testing::Contains(HasSubstr("new design layout")));
  ExpectSlots(*archive, slots, DesignExpected(c, slots));
}

TEST(NewDesignStructure, ARecordWithoutDataIsEmptyAndCorruptDataIsDamaged) {
  const DesignCase c{"deflated_16", 16, true, true, 0};
  const auto slots = DesignSlots(c);
  aw::WilOptions options;
  options.generation = aw::WilGeneration::NewDesign;
  options.bits = 16;
  aw::BuiltArchive built = aw::BuildWil(slots, options);
  // Damages slot 2's data so that inflating it fails.
  built.CorruptData(2);
  // Slot 0's size of what follows: 4, less than the flag bytes.
  const std::int64_t size_at = built.record_offsets[0] + 12;
  built.PokePicture(size_at, 4);
  built.PokePicture(size_at + 1, 0);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon8"));
  // A record whose size leaves no room for data reads as Empty, not Damaged.
  EXPECT_EQ(archive->Decode(0).state, SlotState::Empty);
  EXPECT_EQ(archive->Decode(2).state, SlotState::Damaged);
  // The damage text names the step that failed.
  EXPECT_THAT(archive->Decode(2).damage, HasSubstr("deflate"));
}

// --- WZL: every pixel format, the alpha plane, blanks and low offsets. ------------------------

struct WzlFormatCase {
  int format;
  bool compressed;
};

class WzlFormats : public ::testing::TestWithParam<WzlFormatCase> {};

// WZL format codes map to depths: 3 is 8-bit, 4 and 5 are 16-bit, 6 is 24-bit and 7 is 32-bit.
TEST_P(WzlFormats, DecodeExactly) {
  const WzlFormatCase& c = GetParam();
  const int bits = c.format == 3 ? 8 : c.format <= 5 ? 16 : c.format == 6 ? 24 : 32;
  std::vector<aw::Slot> slots;
  if (bits >= 24) {
    // Varying alpha (-1) is used only at 32 bits, since 24-bit pixels store no alpha.
    slots = {aw::TrueColourPicture(5, 3, bits == 32 ? -1 : 0, 1, 2),
             aw::TrueColourPicture(7, 2, 0, -5, 0)};
  } else {
    const int modulo = bits == 8 ? 256 : 65536;
    slots = {aw::NumberedPicture(5, 3, 1, 2, modulo, true),
             aw::NumberedPicture(7, 2, -5, 0, modulo)};
  }
  aw::WzlOptions options;
  options.format = c.format;
  options.compressed = c.compressed;
  TempFolder folder;
  const auto archive = OpenArchive(aw::BuildWzl(slots, options).WriteTo(folder.path(), "Mon4"));
  // Indexed by format minus 3, so format 3 expects Indexed8, 4 and 5 expect Rgb565, 6 expects
  // Bgr24 and 7 expects Bgra32.
  const PixelFormat formats[] = {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Rgb565,
                                 PixelFormat::Bgr24, PixelFormat::Bgra32};
  EXPECT_EQ(archive->Info().pixel_format, formats[c.format - 3]);
  Expected expected;
  for (const aw::Slot& slot : slots) {
    if (bits >= 24) {
      expected.push_back(ExpectedRgbaTrueColour(*slot, bits));
    } else {
      expected.push_back(bits == 8 ? ExpectedRgba8(*slot, StandardPaletteEntries())
                                   : ExpectedRgba16(*slot));
    }
  }
  ExpectSlots(*archive, slots, expected);
}

// Every format is tested compressed; formats 4, 6 and 7 are tested raw too. Names read, for
// example, "format_4_zlib".
INSTANTIATE_TEST_SUITE_P(Archives, WzlFormats,
                         ::testing::Values(WzlFormatCase{3, true}, WzlFormatCase{4, true},
                                           WzlFormatCase{5, true}, WzlFormatCase{6, true},
                                           WzlFormatCase{7, true}, WzlFormatCase{4, false},
                                           WzlFormatCase{6, false}, WzlFormatCase{7, false}),
                         [](const auto& info) {
                           return "format_" + std::to_string(info.param.format) +
                                  (info.param.compressed ? "_zlib" : "_raw");
                         });

// The alpha plane stored after the colour rows must not change the decoded 8-bit pixels.
TEST(WzlRecords, AnAlphaPlaneAfterTheColourRowsIsIgnored) {
  const std::vector<aw::Slot> slots = {aw::NumberedPicture(5, 3, 1, 2, 256, true),
                                       aw::NumberedPicture(8, 2)};
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "zlib" : "raw");
    aw::WzlOptions options;
    options.alpha_plane = true;
    options.compressed = compressed;
    TempFolder folder;
    const auto archive = OpenArchive(aw::BuildWzl(slots, options).WriteTo(folder.path(), "Mon4"));
    ExpectSlots(*archive, slots,
                {ExpectedRgba8(*slots[0], StandardPaletteEntries()),
                 ExpectedRgba8(*slots[1], StandardPaletteEntries())});
  }
}

TEST(WzlRecords, BlanksZeroLengthsAndLowOffsetsAreEmptySlots) {
  const std::vector<aw::Slot> slots = {
      aw::NumberedPicture(5, 3, 1, 2, 256, true),
      aw::TestPicture{0, 0, 0, 0, {}, {}},  // an all-zero record
      aw::NumberedPicture(16, 8, 0, 0, 4),  // its length set to 0: the rows do not fit
      aw::NumberedPicture(4, 2),            // its offset moved inside the header
      aw::NumberedPicture(7, 3, -1, -1)};
  aw::BuiltArchive built = aw::BuildWzl(slots);
  // With length 0, slot 2's 16x8 rows must be read as raw data right after the header, and they do
  // not fit in the space available.
  built.SetWzlDataLength(2, 0);
  // Moves slot 3's index offset so that it points inside the file header.
  built.SetIndexOffset(3, 63);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon4"));
  const auto palette = StandardPaletteEntries();
  ExpectSlots(*archive, slots,
              {ExpectedRgba8(*slots[0], palette), std::nullopt, std::nullopt, std::nullopt,
               ExpectedRgba8(*slots[4], palette)});
}

// The raw writer stores length 0; when the rows fit after the header they are read as uncompressed
// data.
TEST(WzlRecords, AZeroLengthWithRowsThatFitIsRawRows) {
  const std::vector<aw::Slot> slots = {aw::NumberedPicture(5, 3, 1, 2, 256, true),
                                       aw::NumberedPicture(6, 4)};
  aw::WzlOptions options;
  options.compressed = false;  // length 0, rows stored as they are
  TempFolder folder;
  const auto archive = OpenArchive(aw::BuildWzl(slots, options).WriteTo(folder.path(), "Mon4"));
  const auto palette = StandardPaletteEntries();
  ExpectSlots(*archive, slots,
              {ExpectedRgba8(*slots[0], palette), ExpectedRgba8(*slots[1], palette)});
}

// --- .wis: the table walk stops at the first picture's entry; raw RGB565 pictures. ------------

TEST(WisTable, TheWalkStopsAtTheFirstPicturesEntryAndRawRgb565Decodes) {
  // The last picture's final 12 bytes read like one more entry (offset 512, 12 bytes): a walk
  // that went on past the first picture's entry would take them.
  const aw::TestPicture lookalike{12, 1, 0, 0, {0, 2, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}, {}};
  const std::vector<aw::Slot> slots = {aw::NumberedPicture(5, 3, -1, 2, 256, true),
                                       aw::NumberedPicture(6, 4, 3, 3, 65536, true), lookalike};
  aw::WisOptions options;
  // Slot 1 is stored as raw RGB565, so its values are numbered modulo 65536 and it is checked with
  // ExpectedRgba16.
  options.rgb565_slots = {1};
  TempFolder folder;
  const auto archive = OpenArchive(aw::BuildWis(slots, options).WriteTo(folder.path(), "Npc"));
  EXPECT_TRUE(archive->Info().warnings.empty()) << archive->Info().warnings.front();
  // 8-bit and RGB565 pictures in one file make the archive report Mixed.
  EXPECT_EQ(archive->Info().pixel_format, PixelFormat::Mixed);
  const auto palette = StandardPaletteEntries();
  // The lookalike must decode as an ordinary 8-bit picture, and the slot count of 3 shows its
  // bytes were not taken as a fourth entry.
  ExpectSlots(*archive, slots,
              {ExpectedRgba8(*slots[0], palette), ExpectedRgba16(*slots[1]),
               ExpectedRgba8(lookalike, palette)});
}

}  // namespace
}  // namespace pelorin::archive
