// Code tables: the text format (what it accepts and where it points at a mistake), the built-in
// tables against the calculator and against the client's per-archive rows, and the forward and
// reverse lookups for every code of every table.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "archive/code_table.h"
#include "calc/calculate.h"
#include "support/fake_window_layer.h"

namespace pelorin::archive {
namespace {

using Firsts = std::vector<std::int64_t>;  // the first picture of slots 0, 1, ...

// Formats a block as MonA first-end, leaving the end empty for a block that runs to the archive's
// end, or 'none', so expectations compare as text.
std::string Show(const std::optional<PictureBlock>& block) {
  if (!block) return "none";
  return "Mon" + std::to_string(block->archive) + " " + std::to_string(block->first) + "-" +
         (block->end ? std::to_string(*block->end) : "");
}

// Formats a code with the picture's offset from its block's first picture, or 'none'.
std::string Show(const std::optional<CodeOfPicture>& code) {
  if (!code) return "none";
  return std::to_string(code->code) + " frame " + std::to_string(code->frame);
}

// A missing built-in table is reported as a failure and an empty table is returned, so the calling
// test can continue.
CodeTable Builtin(const char* name) {
  std::optional<CodeTable> table = BuiltinTable(name);
  if (!table) ADD_FAILURE() << "no built-in table " << name;
  return table.value_or(CodeTable());
}

// --- The calculator's rule -------------------------------------------------------------------

// The calculator window itself, driven through a window layer without windows.
class Calculator {
 public:
  // Built from the plain start window layout with no handlers, unlike the recording fixture in the
  // calculate tests.
  Calculator() : runtime_(layer_, std::span(&StartWindowLayout(), 1), {}) {
    runtime_.LoadStartWindow(kStartWindow);
  }
  // Each call sets both input boxes, clears the layer's records and clicks, so the zeros a
  // previous click left never reach the next; the code is whatever box 3 holds afterwards.
  std::string Code(int archive, int picture) {
    layer_.texts[control::kEditBox1] = std::to_string(archive);
    layer_.texts[control::kEditBox2] = std::to_string(picture);
    layer_.calls.clear();
    layer_.reads.clear();
    OnCalculateClicked();
    return layer_.texts[control::kEditBox3];
  }

 private:
  pelorin::testing::FakeWindowLayer layer_;
  Runtime runtime_;
};

// The calculator computes (archive - 1) * 10 + picture / 720; below 7200, picture / 720 stays
// within slots 0 to 9, so the 720 table must give the same code with frame picture % 720. Only the
// first ten mismatches are printed.
TEST(CodeTable720, GivesTheCalculatorsCodeForEveryArchiveAndEveryPictureBelow7200) {
  CodeTable table = Builtin("720");
  Calculator calculator;
  int mismatches = 0;
  for (int archive = 1; archive <= 100; ++archive) {
    for (int picture = 0; picture < 7200; ++picture) {
      std::optional<CodeOfPicture> code = table.Reverse(archive, picture);
      std::string expected = calculator.Code(archive, picture);
      if (!code || std::to_string(code->code) != expected || code->frame != picture % 720) {
        if (++mismatches <= 10) {
          ADD_FAILURE() << "Mon" << archive << " picture " << picture << ": table gives "
                        << Show(code) << ", the calculator " << expected;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(CodeTable720, TheCalculatorsExampleAndTheEdgesOfItsBlocks) {
  CodeTable table = Builtin("720");
  // 4320 / 720 = 6 and (18 - 1) * 10 + 6 = 176; block 176 covers 4320 up to 5040.
  EXPECT_EQ(Show(table.Reverse(18, 4320)), "176 frame 0");
  EXPECT_EQ(Show(table.Forward(176)), "Mon18 4320-5040");
  EXPECT_EQ(Show(table.Reverse(18, 7199)), "179 frame 719");
  EXPECT_EQ(Show(table.Reverse(18, 7200)), "none") << "the calculator's blocks stop at 7200";
  EXPECT_EQ(Show(table.Forward(179)), "Mon18 6480-7200");
  // The last slot of archive 100 is code 999, the highest code.
  EXPECT_EQ(Show(table.Reverse(100, 6480)), "999 frame 0");
  EXPECT_EQ(Show(table.Reverse(101, 0)), "none") << "code 1000 does not exist";
  EXPECT_EQ(Show(table.Reverse(0, 0)), "none");
  EXPECT_EQ(Show(table.Reverse(1, -1)), "none");
  EXPECT_EQ(Show(table.Forward(1000)), "none");
  EXPECT_EQ(Show(table.Forward(-1)), "none");
}

// --- The classic table, row by row as the client has it ----------------------------------------

struct ClassicRow {
  int archive;
  Firsts firsts;  // slots 0.. in order; slots after the last have no block
};

// Ten first pictures at equal steps: 0, step, 2 * step, up to 9 * step.
std::vector<std::int64_t> Times(std::int64_t step) {
  std::vector<std::int64_t> firsts;
  for (int slot = 0; slot < 10; ++slot) firsts.push_back(slot * step);
  return firsts;
}

// Returns its argument unchanged.
Firsts Row(std::vector<std::int64_t> firsts) { return firsts; }

// An evenly stepped row with one slot's first picture replaced, as in Mon5, where slot 1 starts at
// 600 instead of 360.
Firsts Except(std::int64_t step, int slot, std::int64_t first) {
  Firsts row = Times(step);
  row[slot] = first;
  return row;
}

// Together with the loop, every archive from 1 to 28 has exactly one row; rows shorter than ten
// leave the remaining slots without a block.
std::vector<ClassicRow> ClassicRows() {
  std::vector<ClassicRow> rows = {
      {1, Row(Times(280))},
      {2, Row(Times(230))},
      {5, Except(360, 1, 600)},
      {6, Row(Times(430))},
      {7, Row(Times(440))},
      {14, Row({0, 360, 440, 550, 1440, 1800, 2160, 2520, 2880, 3240})},
      {18, Except(350, 2, 920)},
      {19, Row({0, 520, 950})},
      {20, Row({0, 370, 810, 1250, 1630, 2010, 2390})},
      {21, Row({0, 360, 720, 1080, 1440, 1800, 2350, 3060})},
      {22, Row({0, 460, 820, 1180, 1540, 1900, 2440, 2570, 2700})},
      {23, Row({0, 430, 1290, 1810})},
      {24, Row({0, 440, 820, 1360, 1420, 1450, 1560, 1670, 2270, 2700})},
      {25, Row({0, 350, 700, 1050, 1650, 3100, 3450, 3880, 4230, 4580})},
      {26, Row({0, 350, 700, 1050, 1400, 1750, 2180, 2530, 3000, 3810})},
      {27, Row({0, 370, 720, 1080, 1430, 1780, 2290, 2720, 3150, 4000})},
      {28, Row({0, 350, 700, 1210, 1720, 2170, 2250, 2720})},
  };
  for (int archive : {3, 4, 8, 9, 10, 11, 12, 13, 15, 16, 17}) {
    rows.push_back({archive, Row(Times(360))});
  }
  return rows;
}

class ClassicTable : public ::testing::TestWithParam<ClassicRow> {};

// The code is (archive - 1) * 10 + slot, and a block ends at the next slot's first picture, the
// row's last block having no end. For Mon18 slot 2: code 172, block 920-1050, and Reverse(18,
// 1049) gives frame 129.
TEST_P(ClassicTable, EachSlotHasItsFirstPictureAndEndsAtTheNextOne) {
  const ClassicRow& row = GetParam();
  CodeTable table = Builtin("classic");
  for (int slot = 0; slot < 10; ++slot) {
    int code = (row.archive - 1) * 10 + slot;
    std::optional<PictureBlock> block = table.Forward(code);
    // Slots beyond the row have no block.
    if (slot >= int(row.firsts.size())) {
      EXPECT_EQ(Show(block), "none") << "slot " << slot;
      continue;
    }
    std::int64_t first = row.firsts[slot];
    std::optional<std::int64_t> end;
    if (slot + 1 < int(row.firsts.size())) end = row.firsts[slot + 1];
    EXPECT_EQ(Show(block), Show(PictureBlock{row.archive, first, end})) << "slot " << slot;
    EXPECT_EQ(Show(table.Reverse(row.archive, first)), Show(CodeOfPicture{code, 0}));
    // An open last block has no last picture to check.
    if (end) {
      EXPECT_EQ(Show(table.Reverse(row.archive, *end - 1)),
                Show(CodeOfPicture{code, *end - 1 - first}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Archives, ClassicTable, ::testing::ValuesIn(ClassicRows()),
                         [](const auto& info) {
                           return "Mon" + std::to_string(info.param.archive);
                         });

TEST(ClassicTableOutside, LastBlockRunsToTheArchiveEndAndUnlistedArchivesHaveNoCodes) {
  CodeTable table = Builtin("classic");
  // Mon19 has three slots, so slot 2 (code 182, first 950) runs to the archive's end: 100000 - 950
  // = 99050.
  EXPECT_EQ(Show(table.Reverse(19, 100000)), "182 frame 99050");
  EXPECT_EQ(Show(table.Forward(280)), "none") << "Mon29 is not in the table";
  EXPECT_EQ(Show(table.Reverse(29, 0)), "none");
  EXPECT_EQ(Show(table.Reverse(5, 599)), "40 frame 599") << "Mon5's first block is 0-599";
}

// --- Every code of every table: forward and reverse agree ------------------------------------

// For each code with a block: its first and last picture map back to it, and the picture just
// before its first belongs to another code. For each picture of each archive (up to past the
// last block): the code it maps to has a block holding it.
void ExpectLookupsAgree(const CodeTable& table, std::int64_t pictures_per_archive) {
  for (int code = 0; code < kCodeCount; ++code) {
    std::optional<PictureBlock> block = table.Forward(code);
    if (!block) continue;
    // Slot s of archive a is code (a - 1) * 10 + s, so the archive is code / 10 + 1.
    ASSERT_EQ(block->archive, code / 10 + 1);
    std::optional<CodeOfPicture> at_first = table.Reverse(block->archive, block->first);
    ASSERT_TRUE(at_first) << "code " << code;
    EXPECT_EQ(at_first->frame, 0) << "code " << code;
    // Slots sharing a first picture map back to the highest of them, so only the first pictures
    // are compared here, not the codes.
    EXPECT_EQ(table.Forward(at_first->code)->first, block->first) << "code " << code;
    if (block->end) {
      std::optional<CodeOfPicture> at_last = table.Reverse(block->archive, *block->end - 1);
      ASSERT_TRUE(at_last) << "code " << code;
      // Both ends of one block must map to the same code.
      EXPECT_EQ(at_last->code, at_first->code) << "code " << code;
      EXPECT_EQ(at_last->frame, *block->end - 1 - block->first) << "code " << code;
    }
  }
  // A picture without a code is allowed; one with a code must fall in that code's block, frame
  // pictures after its first and before its end.
  for (int archive = 1; archive <= 100; ++archive) {
    for (std::int64_t picture = 0; picture < pictures_per_archive; ++picture) {
      std::optional<CodeOfPicture> code = table.Reverse(archive, picture);
      if (!code) continue;
      std::optional<PictureBlock> block = table.Forward(code->code);
      ASSERT_TRUE(block) << "Mon" << archive << " picture " << picture;
      EXPECT_EQ(block->archive, archive);
      EXPECT_EQ(block->first + code->frame, picture) << "Mon" << archive << " " << picture;
      EXPECT_TRUE(!block->end || picture < *block->end) << "Mon" << archive << " " << picture;
    }
  }
}

TEST(CodeTableLookups, AgreeForEveryBuiltinTable) {
  for (const std::string& name : BuiltinTableNames()) {
    SCOPED_TRACE(name);
    // 10500 runs past 10000, where table 1000's Mon18 slot 9 ends, so pictures after a last closed
    // block are checked too.
    ExpectLookupsAgree(Builtin(name.c_str()), 10500);
  }
}

TEST(CodeTableLookups, AgreeForRowsWithSharedUnorderedAndMissingSlots) {
  // The last line's eleventh value, 80, closes slot 2's block at 70-80; its slots 3 to 9 have
  // none.
  CodeTable table = CodeTable::Parse(
      "1: 0 0 440\n"          // slots 0 and 1 share a block
      "2: 0 600 360 - 900\n"  // slot 2 starts before slot 1
      "3: - 100 200\n"        // no slot 0: pictures 0..99 have no code
      "4: 50 60 70 - - - - - - - 80\n");
  ExpectLookupsAgree(table, 1000);
}

// One parsed text, one picture to look up in reverse and one code to look up forward, each with
// its expected text.
struct LookupCase {
  const char* name;
  const char* text;
  int archive;
  std::int64_t picture;
  const char* reverse;  // the code and frame of the picture
  int code;
  const char* forward;  // the block of `code`
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, ReverseAndForward) {
  const LookupCase& c = GetParam();
  CodeTable table = CodeTable::Parse(c.text);
  EXPECT_EQ(Show(table.Reverse(c.archive, c.picture)), c.reverse);
  EXPECT_EQ(Show(table.Forward(c.code)), c.forward);
}

// In 5: 0 - 700, slot 1 has no block, so picture 650 still belongs to slot 0 (code 40), whose
// block ends at slot 2's first picture. In the unordered 2: 0 600 360 900, picture 700 lies in
// slot 1's block 600-900 at frame 100. The '*' row serves unlisted archives, so code 11 (Mon2 slot
// 1) opens at 720, and 100: 0 10 puts picture 15 in code 991 at frame 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lookup,
    ::testing::Values(
        // A slot without a block has no block of its own; pictures never map to it.
        LookupCase{"MissingSlotHasNoBlock", "5: 0 - 700", 5, 650, "40 frame 650", 41, "none"},
        LookupCase{"MissingSlotIsSkippedOver", "5: 0 - 700", 5, 700, "42 frame 0", 40,
                   "Mon5 0-700"},
        LookupCase{"SlotsAfterALineStopsHaveNoBlock", "5: 0 300", 5, 5000, "41 frame 4700", 42,
                   "none"},
        // Slots sharing a first picture share one block; a picture maps to the highest of them.
        LookupCase{"SharedFirstPictureForward", "7: 0 0 440", 7, 10, "61 frame 10", 60,
                   "Mon7 0-440"},
        LookupCase{"SharedFirstPictureOtherSlot", "7: 0 0 440", 7, 439, "61 frame 439", 61,
                   "Mon7 0-440"},
        // Rows need not be in order: a block ends at the next higher first picture.
        LookupCase{"UnorderedRowMiddle", "2: 0 600 360 900", 2, 700, "11 frame 100", 12,
                   "Mon2 360-600"},
        LookupCase{"UnorderedRowLow", "2: 0 600 360 900", 2, 359, "10 frame 359", 11,
                   "Mon2 600-900"},
        // The eleventh number ends the last block.
        LookupCase{"EleventhNumberEndsTheLastBlock", "*: 0 1 2 3 4 5 6 7 8 9 10", 9, 10, "none", 89,
                   "Mon9 9-10"},
        LookupCase{"EleventhNumberWithMissingSlots", "3: 100 - - - - - - - - - 200", 3, 199,
                   "20 frame 99", 20, "Mon3 100-200"},
        LookupCase{"BeforeTheFirstBlock", "3: 100 - - - - - - - - - 200", 3, 99, "none", 21,
                   "none"},
        // A listed archive overrides `*`, even with an empty line.
        LookupCase{"ListedArchiveOverridesStar", "*: 0 720\n4: 0 100", 4, 150, "31 frame 50", 11,
                   "Mon2 720-"},
        LookupCase{"ListedEmptyArchiveHasNoCodes", "*: 0 720\n4:", 4, 150, "none", 30, "none"},
        LookupCase{"NoStarNoRow", "4: 0", 5, 0, "none", 40, "none"},
        LookupCase{"Archive100", "100: 0 10", 100, 15, "991 frame 5", 999, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The text format --------------------------------------------------------------------------

struct AcceptedCase {
  const char* name;
  std::string text;
  int code;
  const char* forward;
};

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, ParsesTo) {
  const AcceptedCase& c = GetParam();
  CodeTable table;
  // Parsing inside ASSERT_NO_THROW turns a TableError into a failed test instead of an escaping
  // exception.
  ASSERT_NO_THROW(table = CodeTable::Parse(c.text));
  EXPECT_EQ(Show(table.Forward(c.code)), c.forward);
}

// A comment starts at '#', even right after a value, and may hold any bytes, a NUL included, which
// the explicit string length keeps. The byte order mark, CR before LF, and tabs or blanks around
// any token are ignored; a text without rows gives no blocks. 2147483647 is accepted as a first
// picture, and an eleventh value after ten missing slots closes nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, Accepted,
    ::testing::Values(
        AcceptedCase{"IssueExample", "18: 0 350 920 1050 1400 1750 2100 2450 2800 3150", 172,
                     "Mon18 920-1050"},
        AcceptedCase{"Utf8ByteOrderMark",
                     "\xEF\xBB\xBF"
                     "2: 0 230",
                     10, "Mon2 0-230"},
        AcceptedCase{"Utf8Comment", "# \xE6\x80\xAA\xE7\x89\xA9\xE8\xA1\xA8\n2: 0 230", 11,
                     "Mon2 230-"},
        AcceptedCase{"GbkComment", "# \xB9\xD6\xCE\xEF\xB1\xED\n2: 0 230 # \xB9\xD6\n", 11,
                     "Mon2 230-"},
        AcceptedCase{"CommentAfterValuesWithoutBlank", "2: 0 230# two slots", 11, "Mon2 230-"},
        AcceptedCase{"WindowsLineEnds", "# a\r\n2: 0 230\r\n3: 5\r\n", 20, "Mon3 5-"},
        AcceptedCase{"TabsAndBlanksAnywhere", "\t 2 \t:\t0  230 \t", 10, "Mon2 0-230"},
        AcceptedCase{"ColonWithoutBlank", "2:0 230", 10, "Mon2 0-230"},
        AcceptedCase{"BlankAndCommentLinesOnly", "\n\n  # nothing\n\n", 0, "none"},
        AcceptedCase{"EmptyText", "", 0, "none"},
        AcceptedCase{"NoFinalLineEnd", "*: 0 720", 1, "Mon1 720-"},
        AcceptedCase{"LeadingZeros", "007: 0000 0100", 60, "Mon7 0-100"},
        AcceptedCase{"LargestPicture", "1: 0 2147483646 2147483647", 0, "Mon1 0-2147483646"},
        AcceptedCase{"AllSlotsMissing", "1: - - - - - - - - - - 5", 0, "none"},
        AcceptedCase{"NulInComment", std::string("1: 0 # a\0b\n2: 7", 15), 10, "Mon2 7-"}),
    [](const auto& info) { return std::string(info.param.name); });

// line and column are 1-based; expected holds only the start of the message, matched as a prefix.
struct RefusedCase {
  const char* name;
  std::string text;
  int line;
  int column;
  const char* expected;  // the start of the message
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, PointsAtTheMistake) {
  const RefusedCase& c = GetParam();
  try {
    CodeTable::Parse(c.text);
    FAIL() << "accepted";
  } catch (const TableError& error) {
    EXPECT_EQ(error.line(), c.line) << error.what();
    EXPECT_EQ(error.column(), c.column) << error.what();
    // rfind at position 0 succeeds only when expected() begins with the case's text.
    EXPECT_EQ(error.expected().rfind(c.expected, 0), 0u) << error.what();
    // what() is built from the same three parts, so it must read line L, column C: expected
    // followed by expected().
    EXPECT_EQ(std::string(error.what()), "line " + std::to_string(c.line) + ", column " +
                                             std::to_string(c.column) + ": expected " +
                                             error.expected());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Refused,
    ::testing::Values(
        RefusedCase{"NoColon", "18 0 350", 1, 4, "':' after the archive, not '0'"},
        RefusedCase{"NoColonAtLineEnd", "# x\n18", 2, 3, "':' after the archive, not the end"},
        RefusedCase{"ArchiveZero", "0: 0", 1, 1, "an archive number from 1 to 100"},
        RefusedCase{"Archive101", "\n\n  101: 0", 3, 3, "an archive number from 1 to 100"},
        RefusedCase{"HugeArchive", "99999999999999999999: 0", 1, 1, "an archive number"},
        RefusedCase{"NegativeArchive", "-1: 0", 1, 1,
                    "an archive number from 1 to 100 or '*', not '-'"},
        RefusedCase{"Letter", "Mon18: 0", 1, 1, "an archive number from 1 to 100 or '*', not 'M'"},
        RefusedCase{"ArchiveListedTwice", "3: 0\n# c\n3: 5", 3, 1,
                    "an archive not listed before (archive 3 is on line 1)"},
        RefusedCase{"StarListedTwice", "*: 0\n *: 5", 2, 2, "an archive not listed before ('*'"},
        RefusedCase{"NegativePicture", "3: 0 -5", 1, 7, "a blank after a value, not '5'"},
        RefusedCase{"CommaSeparated", "3: 0,360", 1, 5, "a blank after a value, not ','"},
        RefusedCase{"DecimalPoint", "3: 0 3.5", 1, 7, "a blank after a value, not '.'"},
        RefusedCase{"WordAsPicture", "3: 0 x", 1, 6,
                    "a first picture (a number), '-' or the end of the line, not 'x'"},
        RefusedCase{"PictureTooLarge", "3: 0 2147483648", 1, 6,
                    "a picture number up to 2147483647"},
        RefusedCase{"DashAsEleventh", "3: 0 1 2 3 4 5 6 7 8 9 -", 1, 24,
                    "the first picture after the last block (a number)"},
        RefusedCase{"TwelveValues", "3: 0 1 2 3 4 5 6 7 8 9 10 11", 1, 27, "the end of the line"},
        RefusedCase{
            "EleventhNotAboveTheFirsts", "3: 0 1 2 3 4 5 6 7 8 900 900", 1, 26,
            "a first picture after the last block above every first picture of the line (900)"},
        RefusedCase{"FullWidthDigit", "3: 0 \xEF\xBC\x91", 1, 6,
                    "a first picture (a number), '-' or the end of the line, not a non-ASCII"},
        RefusedCase{"GbkOutsideAComment", "3\xA3\xBA 0", 1, 2,
                    "':' after the archive, not a non-ASCII"},
        RefusedCase{"ByteOrderMarkNotCounted", "\xEF\xBB\xBFx", 1, 1, "an archive number"},
        RefusedCase{"Utf16",
                    std::string("\xFF\xFE"
                                "3\0:\0",
                                6),
                    1, 1, "UTF-8 or GBK text"},
        RefusedCase{"ControlCharacter", "3: 0\x01", 1, 5, "a blank after a value, not a control"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly these three names, in this order; lookup needs the exact name, so 7200, Classic and an
// empty name give nothing. In table 1000, code 179 is Mon18 slot 9 at 9000-10000, so picture 10000
// falls past it.
TEST(BuiltinTables, AreTheThreeNamedOnesAndNoOther) {
  EXPECT_EQ(BuiltinTableNames(), (std::vector<std::string>{"720", "1000", "classic"}));
  EXPECT_FALSE(BuiltinTable("7200"));
  EXPECT_FALSE(BuiltinTable("Classic"));
  EXPECT_FALSE(BuiltinTable(""));
  EXPECT_EQ(Show(Builtin("1000").Forward(179)), "Mon18 9000-10000");
  EXPECT_EQ(Show(Builtin("1000").Reverse(18, 9999)), "179 frame 999");
  EXPECT_EQ(Show(Builtin("1000").Reverse(18, 10000)), "none");
}

}  // namespace
}  // namespace pelorin::archive
