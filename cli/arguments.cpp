// Parsing pelorin-archive's command line.
#include "cli/arguments.h"

#include <array>

namespace pelorin::cli {
namespace {

// How one command word is recognised and checked: the word typed, the command it maps to, the
// exact operand count it must get, and whether it accepts --table.
struct CommandShape {
  const char* name;
  Command command;
  std::size_t operands;
  bool takes_table;
};

constexpr std::array kCommands{
    CommandShape{"info", Command::Info, 1, false},
    CommandShape{"list", Command::List, 1, false},
    CommandShape{"export", Command::Export, 3, false},
    CommandShape{"export-all", Command::ExportAll, 2, false},
    CommandShape{"code", Command::Code, 2, true},
    CommandShape{"pictures", Command::Pictures, 1, true},
};

// Count(1, "operand") gives "1 operand", and Count(3, "operand") gives "3 operands".
std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return UsageError{"no command given"};
  const std::string& name = arguments[0];
  if (name == "--help" || name == "-h" || name == "help") {
    if (arguments.size() > 1) return UsageError{"help takes no operand"};
    // A default Request has command Help, so returning it makes the tool print the usage text.
    return Request{};
  }
  const CommandShape* shape = nullptr;
  for (const CommandShape& candidate : kCommands) {
    if (name == candidate.name) shape = &candidate;
  }
  if (shape == nullptr) return UsageError{"unknown command \"" + name + "\""};

  // The table starts as the default "720". Each later --table replaces it, so the last one given
  // wins.
  Request request{shape->command, {}, "720"};
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-", anything after "--", and words such as "-5" are operands. A negative index
    // therefore reaches the command's own number check and its clearer message, rather than
    // "unknown option".
    if (options_ended || argument.size() < 2 || argument[0] != '-' ||
        (argument[1] >= '0' && argument[1] <= '9')) {
      request.operands.push_back(argument);  // negative numbers are operands, for a clear error
    } else if (argument == "--") {
      options_ended = true;
    } else if (shape->takes_table && argument == "--table") {
      // The next argument is taken as the name whatever it looks like, even if it starts with '-'.
      if (++i == arguments.size()) return UsageError{"--table needs a table name or file"};
      request.table = arguments[i];
    } else if (shape->takes_table && argument.starts_with("--table=")) {
      request.table = argument.substr(8);
      if (request.table.empty()) return UsageError{"--table needs a table name or file"};
    } else {
      return UsageError{name + ": unknown option \"" + argument + "\""};
    }
  }
  // Operands are counted after all options are removed, so "code --table 1000 3 5" and "code 3 5
  // --table 1000" both give two.
  if (request.operands.size() != shape->operands) {
    return UsageError{name + " takes " + Count(shape->operands, "operand") + ", not " +
                      std::to_string(request.operands.size())};
  }
  return request;
}

std::string UsageText() {
  return "usage: pelorin-archive info FILE\n"
         "       pelorin-archive list FILE\n"
         "       pelorin-archive export FILE INDEX OUT.png|OUT.bmp\n"
         "       pelorin-archive export-all FILE DIR\n"
         "       pelorin-archive code ARCHIVE PICTURE [--table NAME|FILE]\n"
         "       pelorin-archive pictures CODE [--table NAME|FILE]\n"
         "       pelorin-archive monsters TABLE [--data FOLDER [--table NAME|FILE]]\n"
         "       pelorin-archive set-appr TABLE POSITION CODE [--name NAME]\n"
         "       pelorin-archive items TABLE [--data FOLDER]\n"
         "       pelorin-archive set-looks TABLE POSITION LOOKS [--name NAME]\n"
         "       pelorin-archive undo TABLE [--overwrite]\n"
         "FILE is either file of a pair (MonN.wil/.wix, MonN.wzl/.wzx) or a .wis file.\n"
         "Tables: 720 (the calculator's rule, the default), 1000, classic, or a table file.\n"
         "TABLE is the server's monster table (monsters, set-appr) or item table (items,\n"
         "set-looks): Paradox .DB or SQLite, which may hold both.\n";
}

std::optional<std::int64_t> ParseWholeNumber(const std::string& text, std::int64_t low,
                                             std::int64_t high) {
  std::size_t pos = 0;
  // A minus sign is only accepted when the range allows negatives; otherwise "-5" fails as a
  // non-digit.
  bool negative = low < 0 && !text.empty() && text[0] == '-';
  if (negative) pos = 1;
  // Empty text and a lone minus fail here. The limit of 18 digits keeps value * 10 inside int64
  // (eighteen nines is below 9.22e18), so the loop cannot overflow before the range check.
  if (pos == text.size() || text.size() - pos > 18) return std::nullopt;
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return std::nullopt;
    value = value * 10 + (text[pos] - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace pelorin::cli
