/*
 * Offers code table choices: built-in tables by name, with the default listed first, and tables
 * read from a user's file. A file yields either a TableChoice named after the file or a
 * TableFileError that says why the file cannot be used.
 */
#include "browser/pictures/table_choice.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "browser/state/path_text.h"

namespace pelorin::browser {
namespace {

// A table is a few kilobytes; anything far larger is not a table.
constexpr std::uintmax_t kLargestTableFile = 1024 * 1024;

}  // namespace

std::vector<std::string> BuiltinTableChoices() {
  std::vector<std::string> names = archive::BuiltinTableNames();
  const auto default_name = std::find(names.begin(), names.end(), kDefaultTableName);
  // Rotating only the default's one-element range moves it to the front while the other names keep
  // their order; if the default is absent, the list is unchanged.
  if (default_name != names.end()) std::rotate(names.begin(), default_name, default_name + 1);
  return names;
}

std::optional<TableChoice> BuiltinTableChoice(std::string_view name) {
  std::optional<archive::CodeTable> table = archive::BuiltinTable(name);
  if (!table) return std::nullopt;
  return TableChoice{std::string(name), std::nullopt, std::move(*table)};
}

// The optional is dereferenced unchecked, so kDefaultTableName must name a built-in table.
TableChoice DefaultTableChoice() { return *BuiltinTableChoice(kDefaultTableName); }

std::variant<TableChoice, TableFileError> LoadTableFile(const std::filesystem::path& file) {
  TableFileError failed;
  failed.file = file;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    failed.cause = error;
    return failed;
  }
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (size > kLargestTableFile) {
    failed.problem = TableFileProblem::TooLarge;
    failed.largest = kLargestTableFile;
    return failed;
  }
  std::ifstream in(file, std::ios::binary);
  // An open or read failure reports CannotRead with no system cause.
  if (!in) return failed;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return failed;
  try {
    return TableChoice{PathToUtf8(file.filename()), file, archive::CodeTable::Parse(text)};
  } catch (const archive::TableError& mistake) {
    failed.problem = TableFileProblem::Mistake;
    failed.line = mistake.line();
    failed.column = mistake.column();
    failed.mistake = mistake.mistake();
    return failed;
  }
}

}  // namespace pelorin::browser
