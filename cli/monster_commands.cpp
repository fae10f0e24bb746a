// The server table verbs: each opens the monster or item table through the server_tables
// library, and prints a line a record, the change made, or why nothing was written.
#include "cli/monster_commands.h"

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "archive/archive.h"
#include "archive/code_table.h"
#include "archive/path_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/item_pictures.h"
#include "server_tables/server_table.h"

namespace pelorin::cli {
namespace {

// One verb's name, the command it runs and its exact operand count once options are removed. For
// example, set-appr takes TABLE POSITION CODE, which is 3 operands.
struct VerbShape {
  const char* name;
  MonsterCommand command;
  std::size_t operands;
};

// Searched by name in IsMonsterCommand and ParseMonsterArguments. The parser keeps the last match,
// so names must be distinct.
constexpr std::array kVerbs{
    VerbShape{"monsters", MonsterCommand::List, 1},
    VerbShape{"set-appr", MonsterCommand::SetAppr, 3},
    VerbShape{"undo", MonsterCommand::Undo, 1},
    VerbShape{"items", MonsterCommand::ListItems, 1},
    VerbShape{"set-looks", MonsterCommand::SetLooks, 3},
};

using server_tables::TableSubject;

// A failure that ends the command with exit code 1; the message is one line.
struct Failure {
  std::string message;
};

// The arguments are UTF-8 on every platform, so they are read as char8_t. That makes
// std::filesystem decode them as UTF-8, not in the native narrow encoding.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A missing code prints as an empty column, so the tab-separated columns stay aligned.
std::string CodeText(const std::optional<std::int64_t>& code) {
  return code ? std::to_string(*code) : std::string();
}

// The table that --table names: a built-in one by name, else a table file.
archive::CodeTable LoadCodeTable(const std::string& name_or_file) {
  // A built-in name wins over a file of the same name in the working directory.
  if (auto builtin = archive::BuiltinTable(name_or_file)) return *builtin;
  std::ifstream in(PathFromUtf8(name_or_file), std::ios::binary);
  if (!in) {
    throw Failure{name_or_file +
                  ": no such table file (the built-in tables are 720, 1000 and "
                  "classic)"};
  }
  // Reads the whole file in binary mode so the parser sees its bytes unchanged.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return archive::CodeTable::Parse(text);
  } catch (const archive::TableError& error) {
    // Reported as NAME:LINE:COLUMN: expected WHAT, so the place of the parse error can be found in
    // the file.
    throw Failure{name_or_file + ":" + std::to_string(error.line()) + ":" +
                  std::to_string(error.column()) + ": expected " + error.expected()};
  }
}

// Where each code's pictures are in a client's Data folder: the archive found for it and its
// first picture, said plainly when the archive or the picture is missing.
class PictureFinder {
 public:
  // The table is loaded in the initialiser list, so a bad --table fails before the folder is
  // checked. Entries are keyed by archive number, and a later entry with the same number replaces
  // the earlier one.
  PictureFinder(const std::string& folder, const std::string& table_name)
      : table_(LoadCodeTable(table_name)), table_name_(table_name) {
    const std::filesystem::path path = PathFromUtf8(folder);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) throw Failure{folder + ": no such folder"};
    for (archive::FolderEntry& entry : archive::ScanFolder(path)) {
      entries_[entry.number] = std::move(entry);
    }
  }

  // "ARCHIVE<TAB>PICTURE" for a code.
  std::string Columns(const std::optional<std::int64_t>& code) {
    if (!code) return "\t";
    // Codes outside 0 to kCodeCount - 1 are answered here and never reach the table lookup.
    if (*code < 0 || *code >= archive::kCodeCount) return "\t(no block: codes run from 0 to 999)";
    // The block gives an archive number and that archive's first picture index. For example,
    // archive 3 and first 120 give the columns Mon3 and 120, or the archive file's own name and
    // 120 when the folder has it.
    const auto block = table_.Forward(static_cast<int>(*code));
    if (!block) return "\t(no block in table " + table_name_ + ")";
    const std::string first = std::to_string(block->first);
    const std::string archive_name = "Mon" + std::to_string(block->archive);
    const auto entry = entries_.find(block->archive);
    // A folder entry with no picture file counts as absent too.
    if (entry == entries_.end() || entry->second.picture_files.empty()) {
      return archive_name + " (not in the folder)\t" + first;
    }
    // Only the entry's first picture file is checked.
    const std::filesystem::path& file = entry->second.picture_files.front();
    const std::string columns = archive::PathText(file.filename()) + "\t" + first;
    if (!HasPicture(block->archive, file, block->first)) {
      return columns + " (no picture there: the monster would be invisible in the game)";
    }
    return columns;
  }

 private:
  // Archives are opened lazily and cached by number, so monsters that share an archive open it
  // once. An archive that fails to open stays null in the cache, so each later lookup tries again
  // and answers false.
  bool HasPicture(int number, const std::filesystem::path& file, std::int64_t picture) {
    auto& archive = archives_[number];
    if (!archive) {
      try {
        archive = archive::OpenArchive(file);
      } catch (const std::exception&) {
        return false;
      }
    }
    // An index past the last slot, or a slot that is empty or damaged, has no picture.
    return picture < archive->SlotCount() &&
           archive->Header(picture).state == archive::SlotState::Picture;
  }

  archive::CodeTable table_;
  std::string table_name_;
  std::map<int, archive::FolderEntry> entries_;
  std::map<int, std::unique_ptr<archive::Archive>> archives_;
};

// Warnings go to standard error, so the tab-separated listing on standard output stays
// machine-readable.
void PrintWarnings(const server_tables::ServerTable& table, Console& console) {
  for (const std::string& warning : table.warnings) {
    console.Err("pelorin-archive: warning: " + archive::PathText(table.file) + ": " + warning +
                "\n");
  }
}

int ListMonsters(const MonsterRequest& request, Console& console) {
  const server_tables::ServerTable table =
      server_tables::OpenServerTable(PathFromUtf8(request.operands[0]));
  // The finder is built before anything is printed, so a bad --data or --table fails with no
  // partial output.
  std::unique_ptr<PictureFinder> finder;
  if (request.data) finder = std::make_unique<PictureFinder>(*request.data, request.table);
  PrintWarnings(table, console);
  std::string out;
  for (const server_tables::TableRecord& record : table.records) {
    // Each line is POSITION, NAME and CODE separated by tabs. The picture columns are added when
    // --data was given.
    out += std::to_string(record.position) + "\t" + record.name + "\t" + CodeText(record.code);
    if (finder) out += "\t" + finder->Columns(record.code);
    out += "\n";
  }
  console.Out(out);
  return kSuccess;
}

int ListItems(const MonsterRequest& request, Console& console) {
  const server_tables::ServerTable table =
      server_tables::OpenServerTable(PathFromUtf8(request.operands[0]), TableSubject::Items);
  std::unique_ptr<ItemPictures> pictures;
  if (request.data) {
    const std::filesystem::path folder = PathFromUtf8(*request.data);
    std::error_code error;
    // Checked here because the ItemPictures constructor reports only a folder it cannot list. Its
    // runtime_error becomes a Failure so that RunMonsterCommand prints it as one line.
    if (!std::filesystem::is_directory(folder, error)) {
      throw Failure{*request.data + ": no such folder"};
    }
    try {
      pictures = std::make_unique<ItemPictures>(folder);
    } catch (const std::runtime_error& error) {
      throw Failure{error.what()};
    }
  }
  PrintWarnings(table, console);
  std::string out;
  for (const server_tables::TableRecord& record : table.records) {
    // A Looks value that is not a whole number is shown as its raw text with a note, not as a
    // number.
    out += std::to_string(record.position) + "\t" + record.name + "\t" +
           (record.unreadable_code ? *record.unreadable_code + " (no whole number)"
                                   : CodeText(record.code));
    // No tab is added here, unlike the monster listing: each of these columns brings its own
    // leading tab.
    if (pictures) out += pictures->Columns(record.code);
    out += "\n";
  }
  console.Out(out);
  return kSuccess;
}

// Gives two lines. For example, position 4 named Hen changed from 12 to 30 gives "4 Hen: 12 ->
// 30", then "backup: " and the backup path. A missing code reads "none".
std::string ChangeLines(const server_tables::FieldChange& change) {
  auto code = [](const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("none");
  };
  return std::to_string(change.position) + " " + change.name + ": " + code(change.old_code) +
         " -> " + code(change.new_code) + "\nbackup: " + archive::PathText(change.backup) + "\n";
}

// Says, before a write waits for another write of ours to the same table, that it waits.
server_tables::WaitNotice SayWaiting(const std::filesystem::path& table, Console& console) {
  // The lambda copies the path but holds the console by reference, so it must not be called after
  // that console is gone.
  return [&console, table] {
    console.Err("pelorin-archive: " + archive::PathText(table) +
                ": another write to this table is under way: waiting for it to end (at most " +
                std::to_string(server_tables::kWaitForAnotherWrite.count()) + " seconds)\n");
  };
}

// set-appr and set-looks: the same write, to the monster or the item table.
int SetValue(const MonsterRequest& request, TableSubject subject, Console& console) {
  const std::string& position_text = request.operands[1];
  const std::string& code_text = request.operands[2];
  // Positions count from 1, so 0 or a negative value is refused here, before the table is opened.
  const auto position = ParseWholeNumber(position_text, 1, INT64_MAX / 10);
  if (!position) {
    throw Failure{"the position must be a whole number from 1, not \"" + position_text + "\""};
  }
  // The table says which codes fit its field; here only a whole number is required.
  const auto code = ParseWholeNumber(code_text, -(INT64_MAX / 10), INT64_MAX / 10);
  if (!code) {
    throw Failure{std::string(subject == TableSubject::Items ? "the Looks value" : "the code") +
                  " must be a whole number, not \"" + code_text + "\""};
  }
  const std::filesystem::path file = PathFromUtf8(request.operands[0]);
  // The table is opened here only so its warnings print before the write. SetFieldValue is given
  // the path, not this opened table.
  PrintWarnings(server_tables::OpenServerTable(file, subject), console);
  const server_tables::FieldChange change = server_tables::SetFieldValue(
      file, subject, {*position, *code, request.name}, SayWaiting(file, console));
  console.Out(ChangeLines(change));
  return kSuccess;
}

// The change undone, and which table and field it was: an SQLite file may hold both tables.
std::string UndoneLines(const server_tables::FieldChange& change) {
  return ChangeLines(change) + "undone: " + std::string(server_tables::TableName(change.subject)) +
         "." + std::string(server_tables::ValueFieldName(change.subject)) + "\n";
}

// Undoes the last change; when another program wrote its record since, says so, and with
// --overwrite puts the change's old code back over what the record holds now.
int Undo(const MonsterRequest& request, Console& console) {
  const std::filesystem::path file = PathFromUtf8(request.operands[0]);
  try {
    // The normal path: the last change is undone and reported.
    console.Out(UndoneLines(server_tables::UndoLastChange(file, SayWaiting(file, console))));
  } catch (const server_tables::TableRefused& refused) {
    const server_tables::Refusal& facts = refused.refusal();
    // Only an overwritten change whose record still has the expected name can be put back. Any
    // other refusal is rethrown, and RunMonsterCommand prints its message.
    const bool restorable = facts.kind == server_tables::RefusalKind::LastChangeOverwritten &&
                            facts.actual_name == facts.expected_name;
    if (!restorable) throw;
    // Without --overwrite the refusal becomes a Failure that names both codes, for example "(undo
    // --overwrite puts 12 back over 40 all the same, after a backup)".
    if (!request.overwrite) {
      throw Failure{facts.Message() + " (undo --overwrite puts " +
                    (facts.old_code ? std::to_string(*facts.old_code) : std::string("none")) +
                    " back over " +
                    (facts.code_now ? std::to_string(*facts.code_now) : std::string("none")) +
                    " all the same, after a backup)"};
    }
    // The restore is given the position and the code the record held when the undo was refused. It
    // is reported in the same form as a normal undo.
    console.Out(UndoneLines(server_tables::RestoreOverwrittenChange(
        file, {facts.position, facts.code_now}, SayWaiting(file, console))));
  }
  return kSuccess;
}

// Singular only for exactly one: Count(1) is "1 operand", Count(3) is "3 operands".
std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " operand" : " operands"); }

}  // namespace

// An empty argument list names no verb.
bool IsMonsterCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  for (const VerbShape& verb : kVerbs) {
    if (arguments[0] == verb.name) return true;
  }
  return false;
}

std::variant<MonsterRequest, std::string> ParseMonsterArguments(
    const std::vector<std::string>& arguments) {
  // at(0) throws std::out_of_range on an empty list, so the list must start with the verb.
  const std::string& name = arguments.at(0);
  const VerbShape* shape = nullptr;
  for (const VerbShape& verb : kVerbs) {
    if (name == verb.name) shape = &verb;
  }
  if (shape == nullptr) return "unknown command \"" + name + "\"";
  MonsterRequest request;
  request.command = shape->command;
  bool table_given = false;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An argument is an option only before "--", when it is at least two characters long and
    // starts with '-' not followed by a digit. So "-5" and "-" are operands, and "-x" is an
    // option.
    const bool is_option = !options_ended && argument.size() >= 2 && argument[0] == '-' &&
                           !(argument[1] >= '0' && argument[1] <= '9');
    if (!is_option) {
      request.operands.push_back(argument);  // negative numbers are operands, for a clear error
      continue;
    }
    // After "--" every later argument is an operand, even one that starts with "--".
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // The options each verb takes, as `--option VALUE` or `--option=VALUE`: --data and
    // --table for monsters, --name for set-appr; and the flag --overwrite for undo.
    auto matches = [&](const char* option_name) {
      const std::string flag = std::string("--") + option_name;
      return argument == flag || argument.starts_with(flag + "=");
    };
    // For --flag=VALUE this returns the text after '=', which may be empty. For --flag VALUE it
    // takes the next argument and moves i past it, or returns nullopt when no argument is left.
    auto value = [&](const char* option_name) -> std::optional<std::string> {
      const std::string flag = std::string("--") + option_name;
      if (argument != flag) return argument.substr(flag.size() + 1);
      if (++i == arguments.size()) return std::nullopt;
      return arguments[i];
    };
    const bool lists =
        shape->command == MonsterCommand::List || shape->command == MonsterCommand::ListItems;
    const bool sets =
        shape->command == MonsterCommand::SetAppr || shape->command == MonsterCommand::SetLooks;
    // Each option is accepted only by the verbs named in its branch. The same flag given to
    // another verb, such as set-appr --data, falls through to the unknown-option error. A repeated
    // option keeps its last value.
    if (lists && matches("data")) {
      const auto folder = value("data");
      if (!folder || folder->empty()) return "--data needs a folder";
      request.data = *folder;
    } else if (shape->command == MonsterCommand::List && matches("table")) {
      const auto table = value("table");
      if (!table || table->empty()) return "--table needs a table name or file";
      request.table = *table;
      // Remembered so that --table without --data is refused after the loop, in whatever order the
      // two appear.
      table_given = true;
    } else if (shape->command == MonsterCommand::Undo && argument == "--overwrite") {
      request.overwrite = true;
    } else if (sets && matches("name")) {
      const auto monster = value("name");
      if (!monster || monster->empty()) {
        return shape->command == MonsterCommand::SetLooks ? "--name needs the item's name"
                                                          : "--name needs the monster's name";
      }
      request.name = *monster;
    } else {
      return name + ": unknown option \"" + argument + "\"";
    }
  }
  if (table_given && !request.data) return "--table goes with --data FOLDER";
  // The count is checked after every option is removed, so operands may come before, between or
  // after options.
  if (request.operands.size() != shape->operands) {
    return name + " takes " + Count(shape->operands) + ", not " +
           std::to_string(request.operands.size());
  }
  return request;
}

// Failure and TableRefused from any verb end here as one line on standard error and return
// kBadInput. Other exceptions pass on to the caller.
int RunMonsterCommand(const MonsterRequest& request, Console& console) {
  try {
    switch (request.command) {
      case MonsterCommand::List:
        return ListMonsters(request, console);
      case MonsterCommand::SetAppr:
        return SetValue(request, TableSubject::Monsters, console);
      case MonsterCommand::Undo:
        return Undo(request, console);
      case MonsterCommand::ListItems:
        return ListItems(request, console);
      case MonsterCommand::SetLooks:
        return SetValue(request, TableSubject::Items, console);
    }
  } catch (const server_tables::TableRefused& refused) {
    console.Err("pelorin-archive: " + refused.refusal().Message() + "\n");
  } catch (const Failure& failure) {
    console.Err("pelorin-archive: " + failure.message + "\n");
  }
  return kBadInput;
}

}  // namespace pelorin::cli
