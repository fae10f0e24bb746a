// pelorin-archive's command line: what it accepts, what is wrong usage, and its numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/progress_bar.h"

namespace pelorin::cli {
namespace {

using Arguments = std::vector<std::string>;

// One accepted command line: the parsed command, its operands in order, and the resulting table
// name, which is 720 when no --table is given.
struct AcceptedCase {
  const char* name;
  Arguments arguments;
  Command command;
  Arguments operands;
  std::string table;
};

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, Parses) {
  const AcceptedCase& c = GetParam();
  auto parsed = ParseArguments(c.arguments);
  // The streamed message is evaluated only when the assertion fails, so std::get on the error side
  // runs only when the result really holds a UsageError.
  ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << std::get<UsageError>(parsed).message;
  const Request& request = std::get<Request>(parsed);
  EXPECT_EQ(request.command, c.command);
  EXPECT_EQ(request.operands, c.operands);
  EXPECT_EQ(request.table, c.table);
}

// --table may come before, between or after operands, with its value as the next argument or after
// '='; a later --table replaces an earlier one. An argument like -1 stays an operand, and after --
// every argument is an operand even if it starts with dashes.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Accepted,
    ::testing::Values(
        AcceptedCase{"Info", {"info", "Mon3.wil"}, Command::Info, {"Mon3.wil"}, "720"},
        AcceptedCase{"ExportAll", {"export-all", "a", "b"}, Command::ExportAll, {"a", "b"}, "720"},
        AcceptedCase{
            "CodeDefaultTable", {"code", "18", "4320"}, Command::Code, {"18", "4320"}, "720"},
        AcceptedCase{"TableAfter",
                     {"code", "18", "4320", "--table", "classic"},
                     Command::Code,
                     {"18", "4320"},
                     "classic"},
        AcceptedCase{"TableBetween",
                     {"code", "18", "--table", "t.txt", "4320"},
                     Command::Code,
                     {"18", "4320"},
                     "t.txt"},
        AcceptedCase{
            "TableWithEquals", {"pictures", "--table=1000", "5"}, Command::Pictures, {"5"}, "1000"},
        AcceptedCase{"LastTableWins",
                     {"pictures", "--table", "1000", "5", "--table", "classic"},
                     Command::Pictures,
                     {"5"},
                     "classic"},
        AcceptedCase{
            "NegativeNumberIsAnOperand", {"code", "18", "-1"}, Command::Code, {"18", "-1"}, "720"},
        AcceptedCase{"DashDashEndsOptions",
                     {"export", "--", "--odd.wil", "0", "-"},
                     Command::Export,
                     {"--odd.wil", "0", "-"},
                     "720"},
        AcceptedCase{"Help", {"--help"}, Command::Help, {}, "720"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
  const char* name;
  Arguments arguments;
  const char* message;
};

class WrongUsage : public ::testing::TestWithParam<UsageCase> {};

// Messages are compared whole, so their wording, quoting and the singular 'operand' for a count of
// one are all part of the expected output.
TEST_P(WrongUsage, SaysWhatIsWrong) {
  const UsageCase& c = GetParam();
  auto parsed = ParseArguments(c.arguments);
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
  EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
}

// --table belongs to some commands only: list refuses it as an unknown option. An empty value
// after '=' is refused like a missing one.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WrongUsage,
    ::testing::Values(
        UsageCase{"Nothing", {}, "no command given"},
        UsageCase{"UnknownCommand", {"show", "x"}, "unknown command \"show\""},
        UsageCase{"TooFewOperands", {"export", "a", "0"}, "export takes 3 operands, not 2"},
        UsageCase{"TooManyOperands", {"info", "a", "b"}, "info takes 1 operand, not 2"},
        UsageCase{"TableWithoutValue",
                  {"code", "1", "2", "--table"},
                  "--table needs a table name or file"},
        UsageCase{"EmptyTableValue",
                  {"code", "1", "2", "--table="},
                  "--table needs a table name or file"},
        UsageCase{"TableForAnotherCommand",
                  {"list", "a", "--table", "720"},
                  "list: unknown option \"--table\""},
        UsageCase{"UnknownOption", {"code", "1", "2", "-v"}, "code: unknown option \"-v\""},
        UsageCase{"HelpWithOperand", {"--help", "x"}, "help takes no operand"}),
    [](const auto& info) { return std::string(info.param.name); });

// Accepts only ASCII digits with an optional leading minus, leading zeros included, within
// inclusive bounds; a value outside the range, a plus sign, blanks, fractions, exponents, hex,
// non-ASCII digits and a number too long to fit all give no value.
TEST(ParseWholeNumber, DigitsOnlyWithinTheRange) {
  EXPECT_EQ(ParseWholeNumber("4320", 0, 9999), 4320);
  EXPECT_EQ(ParseWholeNumber("007", 0, 9999), 7);
  EXPECT_EQ(ParseWholeNumber("-5", -10, 10), -5);
  EXPECT_EQ(ParseWholeNumber("10000", 0, 9999), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("-5", 0, 10), std::nullopt);
  for (const char* bad :
       {"", "-", "+5", " 5", "5 ", "1.5", "1e3", "0x10", "５", "9999999999999999999999"}) {
    EXPECT_EQ(ParseWholeNumber(bad, -100, 1000000), std::nullopt) << '"' << bad << '"';
  }
}

// A frame is a carriage return, a 30-character bar with one '#' per thirtieth of the total, the
// percentage right-aligned in three columns, then done/total; 5 of 10 gives 15 '#'. A total of
// zero draws as full.
TEST(ProgressBar, DrawsOnlyWhenThePercentageChangesAndEndsTheLine) {
  EXPECT_EQ(ProgressBarFrame(5, 10), "\r[###############               ]  50% 5/10");
  EXPECT_EQ(ProgressBarFrame(0, 0), "\r[##############################] 100% 0/0");
  ProgressBar bar(1000, true);
  // The first update draws even at 0%; later ones draw only when the whole percentage changes, so
  // 9 of 1000 is still 0% and returns nothing, while 10 gives 1%.
  EXPECT_EQ(bar.Update(1), ProgressBarFrame(1, 1000));
  EXPECT_EQ(bar.Update(9), "") << "still 0%";
  EXPECT_EQ(bar.Update(10), ProgressBarFrame(10, 1000));
  // Finish draws the full bar and ends the line.
  EXPECT_EQ(bar.Finish(), ProgressBarFrame(1000, 1000) + "\n");
  // Constructed with false, every call returns empty text, Finish included.
  ProgressBar hidden(10, false);
  EXPECT_EQ(hidden.Update(5), "");
  EXPECT_EQ(hidden.Finish(), "");
}

}  // namespace
}  // namespace pelorin::cli
