// The faults real files have: the archive still opens, the bad picture is damaged with the
// reason, every other picture decodes. Files that are not archives give a clear error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "archive/archive.h"
#include "archive/standard_palette.h"
#include "support/archive_expectations.h"
#include "support/archive_writer.h"

namespace pelorin::archive {
namespace {

namespace aw = archive_writer;
using ::testing::HasSubstr;
using testing::ExpectedRgba8;
using testing::TempFolder;

// The five pictures every test here builds from. The fault cases spoil slot 2 or slot 4, so both
// must exist, and the other slots show that a fault stays inside its own slot. Slot 2 is 7 wide
// and 5 high, which the size faults and the zlib cut test below rely on.
std::vector<aw::Slot> FivePictures() {
  return {aw::NumberedPicture(5, 3, 1, 1, 256, true), aw::NumberedPicture(6, 4, 2, 2),
          aw::NumberedPicture(7, 5, 3, 3, 200, true), aw::NumberedPicture(9, 2, 4, 4),
          aw::NumberedPicture(10, 6, 5, 5, 100)};
}

// ExpectedRgba8 must use the same palette the archive decodes with, or every pixel comparison
// fails. WIL archives are built here with aw::DistinctPalette; every other format decodes against
// the standard palette.
std::vector<std::uint32_t> PaletteFor(Format format) {
  if (format == Format::Wil) return aw::DistinctPalette();
  return {StandardPalette().begin(), StandardPalette().end()};
}

// Checks that every slot not in `damaged` decodes exactly.
void ExpectOthersDecode(const Archive& archive, const std::vector<aw::Slot>& slots,
                        const std::vector<int>& damaged) {
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    if (std::find(damaged.begin(), damaged.end(), i) != damaged.end()) continue;
    const DecodeResult result = archive.Decode(i);
    // An ASSERT inside a void helper leaves only this helper. So a slot that is not a picture
    // stops the checks at that slot, printing its damage, instead of comparing pixels of a failed
    // decode.
    ASSERT_EQ(result.state, SlotState::Picture) << "slot " << i << ": " << result.damage;
    // The palette follows the format the archive reports, so a wrongly detected format shows up
    // here as a pixel mismatch.
    EXPECT_EQ(result.picture.rgba, ExpectedRgba8(*slots[i], PaletteFor(archive.Info().format)))
        << "slot " << i;
  }
}

// One way to spoil a built archive, the slot it must spoil, and the words the reader must use for
// it.
struct Fault {
  std::string name;
  // Changes the in-memory BuiltArchive before it is written, so the files on disk carry the fault.
  std::function<void(aw::BuiltArchive&)> apply;
  int slot;                 // the slot that must come out damaged (or empty)
  std::string reason;       // part of the reason; empty: the slot must be Empty
};

// Offset and size faults run against all four kinds; FaultCases then adjusts the expected reason
// per kind. Offsets 0 and 0xFFFFFFFF expect an empty slot. The truncations cut the file 3 bytes
// into slot 4's data or 5 bytes into its record header. Dropping one index entry loses the last
// slot, 4, of the 5.
std::vector<Fault> OffsetAndSizeFaults() {
  return {
      {"offset_past_the_end",
       [](aw::BuiltArchive& a) {
         // Points slot 2 100 bytes past the end of the picture file.
         a.SetIndexOffset(2, static_cast<std::uint32_t>(a.picture_bytes.size() + 100));
       },
       2, "offset outside the file"},
      {"offset_near_4_gib", [](aw::BuiltArchive& a) { a.SetIndexOffset(2, 0xFFFFFFF0u); }, 2,
       "offset outside the file"},
      {"negative_offset", [](aw::BuiltArchive& a) { a.SetIndexOffset(2, 0x80000000u); }, 2,
       "offset outside the file"},
      {"offset_inside_the_header", [](aw::BuiltArchive& a) { a.SetIndexOffset(2, 20); }, 2,
       "offset inside the header"},
      {"offset_zero_is_empty", [](aw::BuiltArchive& a) { a.SetIndexOffset(2, 0); }, 2, ""},
      {"offset_all_ones_is_empty", [](aw::BuiltArchive& a) { a.SetIndexOffset(2, 0xFFFFFFFFu); },
       2, ""},
      {"truncated_download",
       [](aw::BuiltArchive& a) { a.TruncatePictureFile(a.data_offsets[4] + 3); }, 4,
       "truncated data"},
      {"truncated_inside_the_record_header",
       [](aw::BuiltArchive& a) { a.TruncatePictureFile(a.record_offsets[4] + 5); }, 4,
       "truncated data"},
      {"width_too_large", [](aw::BuiltArchive& a) { a.SetRecordSize(2, 5000, 5); }, 2,
       "absurd size 5000x5"},
      {"height_zero", [](aw::BuiltArchive& a) { a.SetRecordSize(2, 7, 0); }, 2,
       "absurd size 7x0"},
      {"width_negative", [](aw::BuiltArchive& a) { a.SetRecordSize(2, -7, 5); }, 2,
       "absurd size -7x5"},
      {"record_larger_than_its_room", [](aw::BuiltArchive& a) { a.SetRecordSize(2, 7, 60); }, 2,
       "truncated data"},
      {"count_larger_than_the_entries", [](aw::BuiltArchive& a) { a.DropIndexEntries(1); }, 4,
       "count mismatch: the index states 5 pictures but holds 4"},
  };
}

// The enumerators' order must match the kinds array in FaultCaseName, which is indexed by their
// value.
enum class Kind { Wil8New, Wil8Old, Wzl8Zlib, Wzl8Raw };

// The new WIL and the zlib WZL use the builders' default options; the old generation and the raw
// WZL each change one option.
aw::BuiltArchive Build(Kind kind, const std::vector<aw::Slot>& slots) {
  switch (kind) {
    case Kind::Wil8New: return aw::BuildWil(slots);
    case Kind::Wil8Old: {
      aw::WilOptions options;
      options.generation = aw::WilGeneration::Old;
      return aw::BuildWil(slots, options);
    }
    case Kind::Wzl8Zlib: return aw::BuildWzl(slots);
    case Kind::Wzl8Raw: {
      aw::WzlOptions options;
      options.compressed = false;
      return aw::BuildWzl(slots, options);
    }
  }
  // Reached only for a value outside the four enumerators; it returns an empty BuiltArchive.
  return {};
}

struct FaultCase {
  Kind kind;
  Fault fault;
};

// GoogleTest prints a failing parameter through this. A std::function member cannot be printed, so
// only the fault's name is shown; the test name already carries the kind.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.fault.name; }

// Builds 4 kinds × 13 faults, minus the one skipped for zlib WZL, plus 6 zlib faults for zlib WZL
// only: 52 − 1 + 6 = 57 cases.
std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases;
  for (Kind kind : {Kind::Wil8New, Kind::Wil8Old, Kind::Wzl8Zlib, Kind::Wzl8Raw}) {
    // Taken by value, so clearing a reason for one kind leaves the other kinds' copies untouched.
    for (Fault fault : OffsetAndSizeFaults()) {
      // For zlib data, a header taller than the record is covered by
      // zlib_stream_too_short_for_the_picture below, which expects a corrupt stream instead.
      if (kind == Kind::Wzl8Zlib && fault.name == "record_larger_than_its_room") continue;
      const bool wzl = kind == Kind::Wzl8Zlib || kind == Kind::Wzl8Raw;
      // A WZX offset inside the WZL's header marks an empty slot. A WZL record without a data
      // length holds raw rows only when they fit before the next record and it has pixels at
      // all; otherwise it is a blank.
      if (wzl && fault.name == "offset_inside_the_header") fault.reason.clear();
      if (kind == Kind::Wzl8Raw &&
          (fault.name == "truncated_download" || fault.name == "record_larger_than_its_room" ||
           fault.name == "height_zero" || fault.name == "width_negative")) {
        // An empty reason makes the test expect SlotState::Empty instead of Damaged.
        fault.reason.clear();
      }
      cases.push_back({kind, fault});
    }
  }
  // Faults of zlib data.
  const std::vector<Fault> zlib_faults = {
      {"corrupt_zlib_stream", [](aw::BuiltArchive& a) { a.CorruptData(2); }, 2,
       "corrupt zlib stream"},
      {"zlib_stream_cut_short",
       [](aw::BuiltArchive& a) {
         // Halving the stated length cuts the stream midway, so inflating it fails; a 40-byte
         // stream, for example, is stated as 20.
         a.SetWzlDataLength(2, static_cast<std::int32_t>(a.data_sizes[2] / 2));
       },
       2, "corrupt zlib stream"},
      {"zlib_length_past_the_end", [](aw::BuiltArchive& a) { a.SetWzlDataLength(2, 1 << 30); }, 2,
       "truncated data"},
      {"zlib_length_negative", [](aw::BuiltArchive& a) { a.SetWzlDataLength(2, -5); }, 2,
       "absurd data length"},
      {"zlib_stream_too_short_for_the_picture",
       [](aw::BuiltArchive& a) { a.SetRecordSize(2, 7, 9); }, 2, "corrupt zlib stream"},
      {"unknown_pixel_format", [](aw::BuiltArchive& a) { a.PokePicture(a.record_offsets[2], 9); },
       2, "unknown pixel format 9"},
  };
  // Only the zlib-compressed WZL kind receives these faults.
  for (const Fault& fault : zlib_faults) cases.push_back({Kind::Wzl8Zlib, fault});
  return cases;
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

// Builds the archive, spoils it, writes and opens it, then checks the spoiled slot and that all
// the others still decode.
TEST_P(Faults, OnlyTheBadPictureIsLost) {
  const FaultCase& c = GetParam();
  const auto slots = FivePictures();
  aw::BuiltArchive built = Build(c.kind, slots);
  c.fault.apply(built);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon7"));
  const DecodeResult bad = archive->Decode(c.fault.slot);
  // The header is read apart from the decode. Some faults show only when decoding, so the header's
  // reason is checked only when the header itself came out damaged.
  const SlotHeader header = archive->Header(c.fault.slot);
  if (c.fault.reason.empty()) {
    EXPECT_EQ(bad.state, SlotState::Empty);
  } else {
    EXPECT_EQ(bad.state, SlotState::Damaged);
    EXPECT_THAT(bad.damage, HasSubstr(c.fault.reason));
    if (header.state == SlotState::Damaged) {
      EXPECT_THAT(header.damage, HasSubstr(c.fault.reason));
    }
  }
  // The four unspoiled slots must decode to exactly their pictures.
  ExpectOthersDecode(*archive, slots, {c.fault.slot});
}

// Yields names such as "wzl_raw_height_zero". The kind prefix keeps names unique across kinds, and
// fault names use only letters, digits and underscores, as GoogleTest requires.
std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  static const char* const kinds[] = {"wil_new", "wil_old", "wzl_zlib", "wzl_raw"};
  return std::string(kinds[static_cast<int>(info.param.kind)]) + "_" + info.param.fault.name;
}

INSTANTIATE_TEST_SUITE_P(Archives, Faults, ::testing::ValuesIn(FaultCases()), FaultCaseName);

TEST(Zlib, AStreamLongerThanThePictureNeedsIsCutAtTheExpectedSize) {
  auto slots = FivePictures();
  aw::BuiltArchive built = aw::BuildWzl(slots);
  // The stream keeps all 5 rows, so the decoder must stop after the rows the header asks for, not
  // fail on the surplus.
  built.SetRecordSize(2, 7, 3);  // the stream holds 5 rows; the header now promises 3
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
  const DecodeResult result = archive->Decode(2);
  ASSERT_EQ(result.state, SlotState::Picture) << result.damage;
  // Rows are stored bottom row first: the 3 rows kept are the bottom 3 of the 5.
  aw::TestPicture bottom = *slots[2];
  bottom.height = 3;
  // With 5 rows stored and 3 kept, the top 5 − 3 = 2 rows of 7 pixels, 14 in all, drop out of the
  // expected picture.
  bottom.pixels.erase(bottom.pixels.begin(), bottom.pixels.begin() + 2 * 7);
  EXPECT_EQ(result.picture.rgba, ExpectedRgba8(bottom, PaletteFor(Format::Wzl)));
  ExpectOthersDecode(*archive, slots, {2});
}

TEST(Counts, AnIndexThatStatesMoreThanItHoldsShowsTheMissingSlotsAsDamaged) {
  const auto slots = FivePictures();
  aw::BuiltArchive built = aw::BuildWil(slots);
  // Three more than the 5 entries the index holds, so slots 5 to 7 exist but have nothing behind
  // them.
  built.SetIndexCount(8);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
  EXPECT_EQ(archive->SlotCount(), 8);
  EXPECT_EQ(archive->Info().index_count, 8);
  EXPECT_THAT(archive->Info().warnings,
              ::testing::Contains(HasSubstr("the index states 8 pictures but holds 5")));
  for (int i = 5; i < 8; ++i) {
    EXPECT_EQ(archive->Decode(i).state, SlotState::Damaged);
    EXPECT_THAT(archive->Decode(i).damage, HasSubstr("count mismatch"));
  }
  ExpectOthersDecode(*archive, slots, {5, 6, 7});
}

// Stated counts lower than the entries do not hide pictures. All 5 entries stay slots, the stated
// counts are kept only as information, and each mismatch adds a warning.
TEST(Counts, EntriesBeyondTheStatedCountAndAShortPictureFileCountAreStillUsed) {
  const auto slots = FivePictures();
  // Runs once as WIL and once as WZL.
  for (bool wil : {true, false}) {
    aw::BuiltArchive built = wil ? aw::BuildWil(slots) : aw::BuildWzl(slots);
    built.SetIndexCount(3);
    built.SetPictureFileCount(2);
    TempFolder folder;
    const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
    EXPECT_EQ(archive->SlotCount(), 5);
    EXPECT_EQ(archive->Info().index_count, 3);
    EXPECT_EQ(archive->Info().picture_file_count, 2);
    EXPECT_THAT(archive->Info().warnings,
                ::testing::Contains(HasSubstr("the index states 3 pictures but holds 5")));
    EXPECT_THAT(archive->Info().warnings,
                ::testing::Contains(HasSubstr("the picture file states 2 pictures, the index 3")));
    ExpectOthersDecode(*archive, slots, {});
  }
}

TEST(Counts, AnAbsurdStatedCountDoesNotInventMillionsOfSlots) {
  aw::BuiltArchive built = aw::BuildWzl(FivePictures());
  // The largest signed 32-bit count; the reader must not create that many slots.
  built.SetIndexCount(0x7FFFFFFF);
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
  // An upper bound only: at most one slot per byte of the picture file.
  EXPECT_LE(archive->SlotCount(), static_cast<std::int64_t>(built.picture_bytes.size()));
  EXPECT_EQ(archive->Decode(0).state, SlotState::Picture);
}

// An old-generation file whose header is made to look new; the reader must still choose Old and
// say so in a warning.
TEST(Generation, AHeaderThatLooksNewIsReadAsOldWhenTheRecordsFitOld) {
  const auto slots = FivePictures();
  aw::WilOptions options;
  options.generation = aw::WilGeneration::Old;
  aw::BuiltArchive built = aw::BuildWil(slots, options);
  built.PokePicture(57, 0x12);  // palette entry 0 no longer all zero: looks like a version
  TempFolder folder;
  const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
  EXPECT_EQ(archive->Info().generation, Generation::Old);
  EXPECT_THAT(archive->Info().warnings, ::testing::Contains(HasSubstr("generation")));
  ExpectOthersDecode(*archive, slots, {});
}

// Both generations are built unpadded so that, once the count is wrong, the index length cannot
// decide the generation either.
TEST(Generation, ANewFileWithAWrongIndexCountIsStillNew) {
  const auto slots = FivePictures();
  for (auto generation : {aw::WilGeneration::Old, aw::WilGeneration::New}) {
    aw::WilOptions options;
    options.generation = generation;
    options.padded_rows = false;
    aw::BuiltArchive built = aw::BuildWil(slots, options);
    built.SetIndexCount(4);  // the index length no longer tells the generation
    TempFolder folder;
    const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
    EXPECT_EQ(archive->Info().generation,
              generation == aw::WilGeneration::Old ? Generation::Old : Generation::New);
    ExpectOthersDecode(*archive, slots, {});
  }
}

struct MissingIndexCase {
  std::string name;
  std::function<aw::BuiltArchive(const std::vector<aw::Slot>&)> build;
};

// The third argument of WriteTo, false, leaves out the index file, as the empty index_file and the
// warning checked below confirm.
TEST(MissingIndex, PicturesAreFoundByWalkingTheRecords) {
  const auto slots = FivePictures();
  const std::vector<MissingIndexCase> cases = {
      {"wil_new_padded", [](const auto& s) { return aw::BuildWil(s); }},
      {"wil_old_unpadded",
       [](const auto& s) {
         aw::WilOptions o;
         o.generation = aw::WilGeneration::Old;
         o.padded_rows = false;
         return aw::BuildWil(s, o);
       }},
      {"wil_new_16_unpadded",
       [](const auto& s) {
         aw::WilOptions o;
         o.bits = 16;
         o.padded_rows = false;
         return aw::BuildWil(s, o);
       }},
      {"wzl_zlib", [](const auto& s) { return aw::BuildWzl(s); }},
      {"wzl_raw_unpadded",
       [](const auto& s) {
         aw::WzlOptions o;
         o.compressed = false;
         o.padded_rows = false;
         return aw::BuildWzl(s, o);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto archive = OpenArchive(c.build(slots).WriteTo(folder.path(), "Mon1", false));
    EXPECT_TRUE(archive->Info().index_file.empty());
    EXPECT_THAT(archive->Info().warnings, ::testing::Contains(HasSubstr("index file missing")));
    ASSERT_EQ(archive->SlotCount(), 5);
    // The 16-bit archive has no palette colours to compare with ExpectOthersDecode, so only slot 4
    // is checked, against ExpectedRgba16.
    if (c.name.find("16") == std::string::npos) {
      ExpectOthersDecode(*archive, slots, {});
    } else {
      EXPECT_EQ(archive->Decode(4).picture.rgba, testing::ExpectedRgba16(*slots[4]));
    }
  }
}

TEST(Wis, ARecordLargerThanItsEntryIsDamagedAndTheOthersDecode) {
  const auto slots = FivePictures();
  for (bool run_length : {false, true}) {
    // Runs with run_length both false and true.
    aw::BuiltArchive built = aw::BuildWis(slots, {run_length, {}});
    // Makes slot 2's header promise 40 rows, more than its entry holds.
    built.SetRecordSize(2, 7, 40);
    TempFolder folder;
    const auto archive = OpenArchive(built.WriteTo(folder.path(), "Mon1"));
    ASSERT_EQ(archive->SlotCount(), 5);
    EXPECT_EQ(archive->Decode(2).state, SlotState::Damaged);
    EXPECT_THAT(archive->Decode(2).damage, HasSubstr("truncated data"));
    ExpectOthersDecode(*archive, slots, {2});
  }
}

// Files that are not archives: the error names the file and what was expected.
struct NotAnArchive {
  // The file name written into the folder, which decides how the reader treats it.
  std::string name;
  std::string file;
  std::vector<std::uint8_t> bytes;
  // The part of the message that must follow "file: ".
  std::string expected;
};

TEST(NotAnArchive, TheErrorNamesTheFileAndWhatWasExpected) {
  // Text long enough to get past every format's header-size check, so the content is what gets
  // rejected.
  const std::vector<std::uint8_t> text(2000, 'x');
  aw::BuiltArchive wil = aw::BuildWil(FivePictures());
  const std::vector<NotAnArchive> cases = {
      {"text_named_wil", "Mon1.wil", text,
       "not a WIL picture file (no picture record of 32-bit pixels (colour count 2021161080) "
       "follows its header and palette, and there is no index file)"},
      {"short_wil",
       "Mon1.wil",
       {1, 2, 3},
       "not a WIL picture file (it has 3 bytes; its header alone takes 60)"},
      {"text_named_wzl", "Mon1.wzl", std::vector<std::uint8_t>(200, 0xEE),
       "not a WZL picture file (its first 44 bytes hold no text"},
      {"short_wzl", "Mon1.wzl", {1, 2, 3}, "not a WZL picture file (it has 3 bytes"},
      {"text_named_wis", "Mon1.wis", text,
       "not a WIS file (its 512-byte header does not begin with \"WISA\")"},
      {"tile_archive", "Tiles.wtl", text, ".wtl archives are not supported"},
      {"text_file", "readme.txt", text, "not a picture archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // OpenArchive reads it.
    std::ofstream(folder.path() / c.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    try {
      OpenArchive(folder.path() / c.file);
      // Reached only if the file opened without an exception.
      ADD_FAILURE() << "opened";
    } catch (const ArchiveError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.file + ": " + c.expected));
      // The message must fit on one line.
      EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("\n")));
    }
  }
}

TEST(NotAnArchive, ABadIndexOrAMissingPictureFileIsNamed) {
  TempFolder folder;
  aw::BuiltArchive built = aw::BuildWil(FivePictures());
  // Keeps a valid picture file but replaces the index with 100 bytes of text.
  built.index_bytes.assign(100, 'x');
  const auto wil = built.WriteTo(folder.path(), "Mon2");
  EXPECT_THAT(
      [&] { OpenArchive(wil); },
      ::testing::ThrowsMessage<ArchiveError>(HasSubstr(
          "Mon2.wix: not a WIX index file (none of its 13 offsets points inside Mon2.wil)")));
  // With the picture file gone, opening the index alone must name the missing picture file.
  std::filesystem::remove(wil);
  EXPECT_THAT([&] { OpenArchive(folder.path() / "Mon2.wix"); },
              ::testing::ThrowsMessage<ArchiveError>(
                  HasSubstr("Mon2.wix: the picture file Mon2.wil is missing")));
  // Mon9 was never written, so the error is about opening the file, not its content.
  EXPECT_THAT([&] { OpenArchive(folder.path() / "Mon9.wzl"); },
              ::testing::ThrowsMessage<ArchiveError>(HasSubstr("Mon9.wzl: cannot open")));
}

TEST(NotAnArchive, AnOddColourCountIsNamedWhenTheRecordsDoNotFitItsPixels) {
  aw::BuiltArchive built = aw::BuildWil(FivePictures());
  // Bytes 48 and 49 hold the colour count in little-endian order: 17 + 1 × 256 = 273.
  built.PokePicture(48, 17);  // colour count 273: read as 32-bit, which the 8-bit rows do not fit
  built.PokePicture(49, 1);
  TempFolder folder;
  EXPECT_THAT([&] { OpenArchive(built.WriteTo(folder.path(), "Mon1")); },
              ::testing::ThrowsMessage<ArchiveError>(::testing::AllOf(
                  HasSubstr("Mon1.wil: not a WIL picture file"),
                  HasSubstr("32-bit pixels (colour count 273)"), ::testing::Not(HasSubstr("\n")))));
}

}  // namespace
}  // namespace pelorin::archive
