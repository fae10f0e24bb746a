// The monster verbs' command lines: what they accept and what is wrong usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/monster_commands.h"

namespace pelorin::cli {
namespace {

using Arguments = std::vector<std::string>;

// One accepted monster command line; data and monster stay empty unless --data or --name is given,
// and table defaults to 720.
struct AcceptedCase {
  const char* name;
  Arguments arguments;
  MonsterCommand command;
  Arguments operands;
  std::optional<std::string> data;
  std::string table;
  std::optional<std::string> monster;
};

class MonsterAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(MonsterAccepted, Parses) {
  const AcceptedCase& c = GetParam();
  // IsMonsterCommand must recognise each of these lines before the monster parser is tried on it.
  ASSERT_TRUE(IsMonsterCommand(c.arguments));
  auto parsed = ParseMonsterArguments(c.arguments);
  // Errors come back as a plain string, not a UsageError; the streamed std::get runs only when the
  // assertion fails.
  ASSERT_TRUE(std::holds_alternative<MonsterRequest>(parsed)) << std::get<std::string>(parsed);
  const MonsterRequest& request = std::get<MonsterRequest>(parsed);
  EXPECT_EQ(request.command, c.command);
  EXPECT_EQ(request.operands, c.operands);
  EXPECT_EQ(request.data, c.data);
  EXPECT_EQ(request.table, c.table);
  EXPECT_EQ(request.name, c.monster);
}

// Here --data takes its folder after '=' and --table is accepted alongside it. A negative number
// stays an operand, --name takes the next argument as the monster's name, and after -- even --name
// is an operand.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, MonsterAccepted,
    ::testing::Values(AcceptedCase{"List",
                                   {"monsters", "M.DB"},
                                   MonsterCommand::List,
                                   {"M.DB"},
                                   std::nullopt,
                                   "720",
                                   std::nullopt},
                      AcceptedCase{"ListWithData",
                                   {"monsters", "--data=D", "M.DB", "--table", "classic"},
                                   MonsterCommand::List,
                                   {"M.DB"},
                                   "D",
                                   "classic",
                                   std::nullopt},
                      AcceptedCase{"SetNegativeCodeIsAnOperand",
                                   {"set-appr", "M.DB", "3", "-5"},
                                   MonsterCommand::SetAppr,
                                   {"M.DB", "3", "-5"},
                                   std::nullopt,
                                   "720",
                                   std::nullopt},
                      AcceptedCase{"SetWithName",
                                   {"set-appr", "--name", "鸡", "M.DB", "3", "5"},
                                   MonsterCommand::SetAppr,
                                   {"M.DB", "3", "5"},
                                   std::nullopt,
                                   "720",
                                   "鸡"},
                      AcceptedCase{"OptionsEnded",
                                   {"set-appr", "--", "--name", "3", "5"},
                                   MonsterCommand::SetAppr,
                                   {"--name", "3", "5"},
                                   std::nullopt,
                                   "720",
                                   std::nullopt},
                      AcceptedCase{"Undo",
                                   {"undo", "M.DB"},
                                   MonsterCommand::Undo,
                                   {"M.DB"},
                                   std::nullopt,
                                   "720",
                                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case pairs a command line with its whole expected message.
TEST(MonsterUsage, WrongUsageSaysWhat) {
  // --table without --data is refused, --data refuses a missing or empty folder and --name a
  // missing name; set-appr knows no --data and undo no --name, and a wrong operand count gives the
  // count message.
  const std::pair<Arguments, const char*> cases[] = {
      {{"monsters"}, "monsters takes 1 operand, not 0"},
      {{"monsters", "M.DB", "--table", "720"}, "--table goes with --data FOLDER"},
      {{"monsters", "M.DB", "--data"}, "--data needs a folder"},
      {{"monsters", "M.DB", "--data="}, "--data needs a folder"},
      {{"set-appr", "M.DB", "1"}, "set-appr takes 3 operands, not 2"},
      {{"set-appr", "M.DB", "1", "2", "--name"}, "--name needs the monster's name"},
      {{"set-appr", "M.DB", "1", "2", "--data", "D"}, "set-appr: unknown option \"--data\""},
      {{"undo", "M.DB", "--name", "x"}, "undo: unknown option \"--name\""},
  };
  for (const auto& [arguments, message] : cases) {
    auto parsed = ParseMonsterArguments(arguments);
    // ASSERT stops at the first line that unexpectedly parses, naming the message it should have
    // given.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << message;
    EXPECT_EQ(std::get<std::string>(parsed), message);
  }
  // list is a verb of the ParseArguments command line, not a monster verb, and an empty line is
  // neither.
  EXPECT_FALSE(IsMonsterCommand({"list", "Mon3.wil"}));
  EXPECT_FALSE(IsMonsterCommand({}));
}

}  // namespace
}  // namespace pelorin::cli
