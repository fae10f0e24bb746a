// The code table in use: one of the built-in tables or the user's own file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "archive/code_table.h"

namespace pelorin::browser {

inline constexpr std::string_view kDefaultTableName = "720";

struct TableChoice {
  std::string name;                           // "720", or the file's name
  std::optional<std::filesystem::path> file;  // set for a table loaded from a file
  archive::CodeTable table;
};

enum class TableFileProblem { CannotRead, TooLarge, Mistake };

// A table file that cannot be used: why, and for a mistake in its text, where it is (line and
// column from 1) and what it is.
struct TableFileError {
  std::filesystem::path file;
  TableFileProblem problem = TableFileProblem::CannotRead;
  int line = 0;
  int column = 0;
  archive::TableMistake mistake{};  // Mistake
  std::error_code cause{};          // CannotRead, when the system said why
  std::uintmax_t largest = 0;       // TooLarge: the most bytes a table file may have
};

// The built-in table names in the order the chooser lists them, the default first.
std::vector<std::string> BuiltinTableChoices();
std::optional<TableChoice> BuiltinTableChoice(std::string_view name);
TableChoice DefaultTableChoice();

std::variant<TableChoice, TableFileError> LoadTableFile(const std::filesystem::path& file);

}  // namespace pelorin::browser
