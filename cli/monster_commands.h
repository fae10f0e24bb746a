// pelorin-archive's verbs for the server's tables: monsters and set-appr for the monster table,
// items and set-looks for the item table, and undo for either.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/platform.h"

namespace pelorin::cli {

enum class MonsterCommand { List, SetAppr, Undo, ListItems, SetLooks };

struct MonsterRequest {
  MonsterCommand command = MonsterCommand::List;
  std::vector<std::string> operands;  // UTF-8, without the options
  std::optional<std::string> data;    // monsters, items: --data FOLDER
  std::string table = "720";          // monsters: --table NAME|FILE (with --data)
  std::optional<std::string> name;    // set-appr, set-looks: --name NAME
  bool overwrite = false;             // undo: --overwrite, restore over another program's code
};

// Whether the first argument names one of these verbs.
bool IsMonsterCommand(const std::vector<std::string>& arguments);

// Parses a monster verb's arguments; the error text is one line (wrong usage).
std::variant<MonsterRequest, std::string> ParseMonsterArguments(
    const std::vector<std::string>& arguments);

// Runs a parsed request; returns the exit code (failures are one line on standard error).
int RunMonsterCommand(const MonsterRequest& request, Console& console);

}  // namespace pelorin::cli
