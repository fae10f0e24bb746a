/*
 * Checks the go-to box and the code of a selection against a small hand-written code table and the
 * built-in one. ParseGoTo turns typed text into a GoToIndex, a GoToCode or a GoToProblem.
 * ResolveGoTo takes that request with the table, the open archive (if any) and its slot count, and
 * gives a GoToPlace or a problem. CodeOfSelection goes the other way: from an archive and a
 * picture it finds the block holding the picture, that block's code, and the picture's frame
 * within the block.
 */
#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "archive/code_table.h"
#include "browser/pictures/code_block.h"
#include "browser/pictures/go_to.h"
#include "browser/pictures/table_choice.h"

namespace pelorin::browser {
namespace {

// Mon3: blocks at 0, 100 and 250 (the last runs to the archive's end); Mon4: blocks at 0 and
// 60, a slot without a block between them, and the first picture after the last block, 70.
archive::CodeTable SmallTable() {
  return archive::CodeTable::Parse("3: 0 100 250\n4: 0 - 60 - - - - - - - 70\n");
}

TEST(GoToText, ReadsAnIndexOrACode) {
  struct Case {
    const char* name;
    const char* text;
    GoToRequest request;
  };
  // Full-width digits and the full-width mark, and the ideographic space, parse like their ASCII
  // forms. A digit string too long for any number is still reported by its mark: CodeOutOfRange
  // after "#", TooLarge without one.
  const Case cases[] = {
      {"index", "123", GoToIndex{123}},
      {"index zero", "0", GoToIndex{0}},
      {"blanks around", "  42 \t", GoToIndex{42}},
      {"code", "#176", GoToCode{176}},
      {"code with a blank after the mark", "# 7", GoToCode{7}},
      {"full-width mark and digits", "＃１７６", GoToCode{176}},
      {"ideographic space",
       "\xE3\x80\x80"
       "9",
       GoToIndex{9}},
      {"largest code", "#999", GoToCode{999}},
      {"code 1000", "#1000", GoToProblem::CodeOutOfRange},
      {"a very long code", "#12345678901234567890", GoToProblem::CodeOutOfRange},
      {"a very long index", "12345678901234567890", GoToProblem::TooLarge},
      {"empty", "", GoToProblem::Empty},
      {"only blanks", "   ", GoToProblem::Empty},
      {"mark alone", "#", GoToProblem::NotANumber},
      {"minus", "-5", GoToProblem::NotANumber},
      {"letters", "12a", GoToProblem::NotANumber},
      {"two marks", "##5", GoToProblem::NotANumber},
  };
  // EXPECT_EQ compares whole variants, so a row fails on the wrong alternative as well as on the
  // wrong number.
  for (const Case& c : cases) EXPECT_EQ(ParseGoTo(c.text), c.request) << c.name;
}

TEST(GoToText, LeadsToAPlace) {
  const archive::CodeTable table = SmallTable();
  struct Case {
    const char* name;
    GoToRequest request;
    std::optional<int> archive;
    std::variant<GoToPlace, GoToProblem> place;
  };
  // The codes trace as (archive − 1) × 10 + slot: 21 is Mon3 slot 1, whose block starts at 100,
  // and 31 is Mon4 slot 1, the "-", so it has no block.
  const Case cases[] = {
      {"index in the open archive", GoToIndex{17}, 5, GoToPlace{5, 17}},
      {"last slot", GoToIndex{299}, 5, GoToPlace{5, 299}},
      {"past the last slot", GoToIndex{300}, 5, GoToProblem::IndexOutOfRange},
      {"index with no archive open", GoToIndex{1}, std::nullopt, GoToProblem::NoArchive},
      {"code: first picture of its block", GoToCode{21}, 5, GoToPlace{3, 100}},
      {"code works with no archive open", GoToCode{22}, std::nullopt, GoToPlace{3, 250}},
      {"code of a slot without a block", GoToCode{31}, 5, GoToProblem::CodeWithoutBlock},
      {"code of an archive the table lacks", GoToCode{500}, 5, GoToProblem::CodeWithoutBlock},
      {"a parse problem passes through", GoToProblem::NotANumber, 5, GoToProblem::NotANumber},
  };
  for (const Case& c : cases) {
    // The last argument is the open archive's slot count, so an index is valid only from 0 to 299
    // and needs an archive open; a code needs neither.
    EXPECT_EQ(ResolveGoTo(c.request, table, c.archive, 300), c.place) << c.name;
  }
}

TEST(SelectionBlock, CodeFrameAndOutline) {
  const archive::CodeTable table = SmallTable();
  struct Case {
    const char* name;
    int archive;
    std::int64_t picture;
    std::int64_t slots;
    std::optional<int> code;
    std::int64_t frame;
    IndexRange block;
  };
  // The frame is the picture minus the block's first picture, e.g. 399 − 250 = 149. A block ends
  // at the next block on its line, skipping "-" slots, or at the line's trailing number, or at the
  // slot count when the line gives no trailing number.
  const Case cases[] = {
      {"first picture of the first block", 3, 0, 400, 20, 0, {0, 100}},
      {"last picture of the first block", 3, 99, 400, 20, 99, {0, 100}},
      {"next block", 3, 100, 400, 21, 0, {100, 250}},
      {"last block runs to the archive's end", 3, 399, 400, 22, 149, {250, 400}},
      {"a block that ends early", 4, 65, 100, 32, 5, {60, 70}},
      {"first block of Mon4 ends where slot 2 begins", 4, 10, 100, 30, 10, {0, 60}},
      {"past the last block", 4, 80, 100, std::nullopt, 0, {}},
      {"outside the archive", 3, 400, 400, std::nullopt, 0, {}},
      {"an archive the table lacks", 9, 0, 400, std::nullopt, 0, {}},
  };
  for (const Case& c : cases) {
    const auto got = CodeOfSelection(table, c.archive, c.picture, c.slots);
    // ASSERT stops the whole test on a mismatch, so a missing result never reaches the
    // dereferences below; rows without a code check nothing else.
    ASSERT_EQ(got.has_value(), c.code.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->code, *c.code) << c.name;
    EXPECT_EQ(got->frame, c.frame) << c.name;
    EXPECT_EQ(got->block, c.block) << c.name;
  }
}

TEST(SelectionBlock, TheDefaultTableIsTheCalculatorsRule) {
  const TableChoice table = DefaultTableChoice();
  EXPECT_EQ(table.name, "720");
  // Mon18, picture 4320: slot 6 of archive 18 -> code 176, frame 0.
  const auto code = CodeOfSelection(table.table, 18, 4320 + 5, 8000);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->code, 176);
  EXPECT_EQ(code->frame, 5);
  EXPECT_EQ(code->block, (IndexRange{4320, 5040}));
  EXPECT_EQ(CodeText(code->code), "176");
  EXPECT_EQ(BuiltinTableChoices().front(), "720");
}

}  // namespace
}  // namespace pelorin::browser
