// The command line of pelorin-archive, parsed into a request; no file is touched here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelorin::cli {

enum class Command { Help, Info, List, Export, ExportAll, Code, Pictures };

struct Request {
  Command command = Command::Help;
  std::vector<std::string> operands;  // UTF-8, in order, without the options
  std::string table = "720";          // --table NAME|FILE
};

// Wrong usage: what is wrong, said in one line; the tool prints it with the usage text.
struct UsageError {
  std::string message;
};

// Parses the arguments after the program's name. `--table` may stand anywhere after the
// command, as `--table X` or `--table=X`, and only for `code` and `pictures`; `--` ends the
// options.
std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments);

// The usage text, several lines ending with a line end.
std::string UsageText();

// A whole decimal number in [low, high], digits only (an optional minus when low < 0);
// none for anything else.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text, std::int64_t low,
                                             std::int64_t high);

}  // namespace pelorin::cli
