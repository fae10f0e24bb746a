// pelorin-archive's commands: each reads its operands, asks the archive library or a code
// table, and prints. A failure is one line on standard error and exit code 1.
#include "cli/commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "archive/code_table.h"
#include "archive/path_text.h"
#include "cli/arguments.h"
#include "cli/monster_commands.h"
#include "cli/progress_bar.h"

namespace pelorin::cli {
namespace {

using archive::PathText;

// A failure that ends the command with exit code 1; the message is one line.
struct Failure {
  std::string message;
};

// Reinterpreting the bytes as char8_t makes the path decode them as UTF-8 on every platform.
// Building the path from a plain std::string would use the native narrow encoding instead.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Every exception from opening becomes a Failure. An ArchiveError's message is used as it is; any
// other exception gets the file's name put in front.
std::unique_ptr<archive::Archive> Open(const std::string& file) {
  try {
    return archive::OpenArchive(PathFromUtf8(file));
  } catch (const archive::ArchiveError& error) {
    throw Failure{error.what()};
  } catch (const std::exception& error) {
    throw Failure{file + ": " + error.what()};
  }
}

// Each enumerator returns inside the switch, so "?" is only reached for a value outside the enum.
std::string FormatName(archive::Format format) {
  switch (format) {
    case archive::Format::Wil:
      return "WIL";
    case archive::Format::Wzl:
      return "WZL";
    case archive::Format::Wis:
      return "WIS";
  }
  return "?";
}

std::string GenerationName(archive::Generation generation) {
  switch (generation) {
    case archive::Generation::Old:
      return "old";
    case archive::Generation::New:
      return "new";
    case archive::Generation::NewDesign:
      return "new design";
    case archive::Generation::NotApplicable:
      return "none (not a WIL file)";
  }
  return "?";
}

std::string PixelFormatName(archive::PixelFormat format) {
  switch (format) {
    case archive::PixelFormat::Indexed8:
      return "8-bit indexed";
    case archive::PixelFormat::Rgb565:
      return "16-bit RGB565";
    case archive::PixelFormat::Bgr24:
      return "24-bit BGR";
    case archive::PixelFormat::Bgra32:
      return "32-bit BGRA";
    case archive::PixelFormat::Mixed:
      return "mixed";
  }
  return "?";
}

// Damage texts and warnings may hold line ends. Each one becomes a space, so every message stays
// on one line, as Failure and the one-line-per-slot listing need.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Decodes every slot just to count the empty and damaged ones, so the time grows with the
// archive's size. The counts come from Decode, not from the ArchiveInfo.
int Info(const Request& request, Console& console) {
  auto archive = Open(request.operands[0]);
  const archive::ArchiveInfo& info = archive->Info();
  std::int64_t empty = 0;
  std::int64_t damaged = 0;
  for (std::int64_t index = 0; index < info.slot_count; ++index) {
    archive::SlotState state = archive->Decode(index).state;
    if (state == archive::SlotState::Empty) ++empty;
    if (state == archive::SlotState::Damaged) ++damaged;
  }
  std::ostringstream out;
  out << "picture file: " << PathText(info.picture_file) << "\n"
      << "index file: " << (info.index_file.empty() ? "none" : PathText(info.index_file)) << "\n"
      << "format: " << FormatName(info.format) << "\n"
      << "generation: " << GenerationName(info.generation) << "\n"
      << "pixel format: " << PixelFormatName(info.pixel_format) << "\n"
      << "pictures in the index: " << info.index_count << "\n"
      << "pictures in the picture file: " << info.picture_file_count << "\n"
      << "slots: " << info.slot_count << "\n"
      << "empty slots: " << empty << "\n"
      << "damaged slots: " << damaged << "\n";
  for (const std::string& warning : info.warnings) out << "warning: " << OneLine(warning) << "\n";
  console.Out(out.str());
  return kSuccess;
}

// Prints one line per slot: "index WxH x y" for a picture (for example "3 48x64 -12 -30"), "index
// empty", or "index damaged: reason".
int List(const Request& request, Console& console) {
  auto archive = Open(request.operands[0]);
  for (std::int64_t index = 0; index < archive->SlotCount(); ++index) {
    archive::DecodeResult result = archive->Decode(index);
    std::string line = std::to_string(index) + " ";
    switch (result.state) {
      case archive::SlotState::Picture: {
        const archive::Picture& p = result.picture;
        line += std::to_string(p.width) + "x" + std::to_string(p.height) + " " +
                std::to_string(p.x) + " " + std::to_string(p.y);
        break;
      }
      case archive::SlotState::Empty:
        line += "empty";
        break;
      case archive::SlotState::Damaged:
        line += "damaged: " + OneLine(result.damage);
        break;
    }
    console.Out(line + "\n");
  }
  return kSuccess;
}

std::int64_t SlotIndex(const std::string& text, const archive::Archive& archive,
                       const std::string& file) {
  // The upper bound INT64_MAX / 10 only keeps the parse in range; the real limit is the slot
  // count, checked below.
  std::optional<std::int64_t> index = ParseWholeNumber(text, 0, INT64_MAX / 10);
  if (!index) throw Failure{"the index must be a whole number from 0, not \"" + text + "\""};
  // An archive without slots gets its own message, because the range text below would read "0 to
  // -1".
  if (archive.SlotCount() == 0) throw Failure{file + " has no slots"};
  // For example, with 120 slots, index 120 fails with "has 120 slots (0 to 119): there is no slot
  // 120".
  if (*index >= archive.SlotCount()) {
    throw Failure{file + " has " + std::to_string(archive.SlotCount()) + " slots (0 to " +
                  std::to_string(archive.SlotCount() - 1) + "): there is no slot " + text};
  }
  return *index;
}

// The image format a file's name asks for, by its extension in any letter case.
std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& file) {
  const std::string ext = archive::LowerExtension(file);
  if (ext == "png") return ImageFormat::Png;
  if (ext == "bmp") return ImageFormat::Bmp;
  return std::nullopt;
}

// Checks where a picture is to be written before anything is decoded: a format this program
// writes, in a folder that exists.
ImageFormat CheckOutput(const std::filesystem::path& file) {
  const auto format = ImageFormatOf(file);
  if (!format) {
    const std::string ext = archive::LowerExtension(file);
    throw Failure{PathText(file) + ": cannot write " +
                  (ext.empty() ? std::string("a picture without an extension")
                               : "pictures as ." + ext + " files") +
                  " (name the file .png or .bmp)"};
  }
  // A bare file name has an empty parent, meaning the current folder, and is accepted without a
  // check.
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  // The error_code overload keeps is_directory from throwing; a failed query counts as a missing
  // folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    throw Failure{PathText(file) + ": the folder " + PathText(folder) + " does not exist"};
  }
  return *format;
}

void Save(const std::filesystem::path& file, const archive::Picture& picture,
          ImageFormat format = ImageFormat::Png) {
  // A set result from WriteImage is taken as its error text and becomes a Failure with the path in
  // front; an empty result means the write succeeded.
  if (auto error = WriteImage(file, picture, format)) {
    throw Failure{PathText(file) + ": " + *error};
  }
}

// The output name and folder are checked before the archive is opened or decoded, so a bad target
// fails at once. An empty or damaged slot fails instead of producing a file.
int Export(const Request& request, Console&) {
  const std::string& file = request.operands[0];
  const std::filesystem::path out = PathFromUtf8(request.operands[2]);
  const ImageFormat format = CheckOutput(out);
  auto archive = Open(file);
  std::int64_t index = SlotIndex(request.operands[1], *archive, file);
  archive::DecodeResult result = archive->Decode(index);
  if (result.state == archive::SlotState::Empty) {
    throw Failure{"slot " + std::to_string(index) + " of " + file + " is empty"};
  }
  if (result.state == archive::SlotState::Damaged) {
    throw Failure{"slot " + std::to_string(index) + " of " + file +
                  " is damaged: " + OneLine(result.damage)};
  }
  Save(out, result.picture, format);
  return kSuccess;
}

// Zero-padded to six digits so the files sort in slot order: slot 42 becomes 000042.png. Indexes
// of a million or more simply get longer names.
std::string SixDigits(std::int64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "%06lld.png", static_cast<long long>(index));
  return name;
}

// Writes each picture slot as a PNG named by its index and counts the empty slots. Damage lines
// are collected and printed after the progress bar, so they do not land between its frames.
int ExportAll(const Request& request, Console& console) {
  auto archive = Open(request.operands[0]);
  std::filesystem::path folder = PathFromUtf8(request.operands[1]);
  std::error_code error;
  // create_directories reports no error for a folder that already exists. The is_directory test
  // then catches a plain file of that name.
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    throw Failure{request.operands[1] + ": cannot make the folder (" +
                  (error ? error.message() : "a file of that name exists") + ")"};
  }
  const std::int64_t total = archive->SlotCount();
  // The bar is told whether standard error is a terminal. Its Update returns frame text, which is
  // printed only when it is not empty.
  ProgressBar bar(total, console.ErrIsTerminal());
  std::int64_t written = 0;
  std::int64_t empty = 0;
  std::vector<std::string> damaged;
  for (std::int64_t index = 0; index < total; ++index) {
    archive::DecodeResult result = archive->Decode(index);
    if (result.state == archive::SlotState::Picture) {
      // A failed save throws at once and ends the whole export, unlike a damaged slot, which is
      // only recorded.
      Save(folder / SixDigits(index), result.picture);
      ++written;
    } else if (result.state == archive::SlotState::Empty) {
      ++empty;
    } else {
      damaged.push_back("slot " + std::to_string(index) + " is damaged: " + OneLine(result.damage) +
                        "\n");
    }
    if (std::string frame = bar.Update(index + 1); !frame.empty()) console.Err(frame);
  }
  console.Err(bar.Finish());
  for (const std::string& line : damaged) console.Err(line);
  console.Out("wrote " + std::to_string(written) + " pictures to " + request.operands[1] + " (" +
              std::to_string(empty) + " empty, " + std::to_string(damaged.size()) + " damaged)\n");
  // Everything that could be written was; damaged slots still make the command fail.
  if (!damaged.empty()) {
    // The summary on standard output is already printed at this point; the Failure still sets exit
    // code 1 to flag the damaged slots.
    throw Failure{std::to_string(damaged.size()) + (damaged.size() == 1 ? " slot" : " slots") +
                  " of " + request.operands[0] + " could not be written (damaged)"};
  }
  return kSuccess;
}

// The table that --table names: a built-in one by name, else a table file.
archive::CodeTable LoadTable(const std::string& name_or_file) {
  // Built-in names are tried first, so a file literally named 720, 1000 or classic is never read
  // as a table.
  if (auto builtin = archive::BuiltinTable(name_or_file)) return *builtin;
  std::ifstream in(PathFromUtf8(name_or_file), std::ios::binary);
  if (!in) {
    throw Failure{name_or_file +
                  ": no such table file (the built-in tables are 720, 1000 "
                  "and classic)"};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() counts as a read failure; reaching the end of the file sets eof and fail, which is
  // expected here.
  if (in.bad()) throw Failure{name_or_file + ": cannot read the table file"};
  try {
    return archive::CodeTable::Parse(text);
  } catch (const archive::TableError& error) {
    // The TableError's line and column give a compiler-style message of the form
    // "file:line:column: expected ...".
    throw Failure{name_or_file + ":" + std::to_string(error.line()) + ":" +
                  std::to_string(error.column()) + ": expected " + error.expected()};
  }
}

// Maps an archive number and a picture index back to the code whose block holds that picture,
// through the table's Reverse lookup.
int Code(const Request& request, Console& console) {
  const std::string& archive_text = request.operands[0];
  const std::string& picture_text = request.operands[1];
  // Parsed within the int32 range so the later cast to int is exact. The range is then narrowed to
  // 1 up to kCodeCount / kSlotsPerArchive.
  std::optional<std::int64_t> archive = ParseWholeNumber(archive_text, INT32_MIN, INT32_MAX);
  if (!archive || *archive < 1 || *archive > archive::kCodeCount / archive::kSlotsPerArchive) {
    throw Failure{"the archive must be a number from 1 to 100, not \"" + archive_text + "\""};
  }
  std::optional<std::int64_t> picture = ParseWholeNumber(picture_text, 0, INT64_MAX / 10);
  if (!picture) {
    throw Failure{"the picture must be a whole number from 0, not \"" + picture_text + "\""};
  }
  archive::CodeTable table = LoadTable(request.table);
  auto code = table.Reverse(static_cast<int>(*archive), *picture);
  if (!code) {
    throw Failure{"picture " + std::to_string(*picture) + " of Mon" + std::to_string(*archive) +
                  " lies outside every block of table " + request.table + ": it has no code"};
  }
  console.Out(std::to_string(code->code) + "\n");
  return kSuccess;
}

// Maps a code to its archive and picture range through the table's Forward lookup.
int Pictures(const Request& request, Console& console) {
  const std::string& code_text = request.operands[0];
  std::optional<std::int64_t> code = ParseWholeNumber(code_text, 0, archive::kCodeCount - 1);
  if (!code) throw Failure{"the code must be a number from 0 to 999, not \"" + code_text + "\""};
  archive::CodeTable table = LoadTable(request.table);
  auto block = table.Forward(static_cast<int>(*code));
  if (!block) {
    // What a client does with such a code: it falls back to the archive's first picture.
    throw Failure{"code " + std::to_string(*code) + " has no block in table " + request.table +
                  " (a client shows Mon" + std::to_string(*code / 10 + 1) +
                  " from picture 0 for it)"};
  }
  // A block's end is exclusive, so the last picture printed is end - 1. A block without an end
  // prints an open range such as "Mon3 50-".
  console.Out("Mon" + std::to_string(block->archive) + " " + std::to_string(block->first) + "-" +
              (block->end ? std::to_string(*block->end - 1) : "") + "\n");
  return kSuccess;
}

}  // namespace

// Monster and item commands are recognised first and go to their own parser; the rest go through
// ParseArguments. Usage errors print the usage text and return exit code 2, while a Failure thrown
// inside a command returns exit code 1.
int RunTool(const std::vector<std::string>& arguments, Console& console) {
  if (IsMonsterCommand(arguments)) {
    auto parsed = ParseMonsterArguments(arguments);
    if (auto* usage = std::get_if<std::string>(&parsed)) {
      console.Err("pelorin-archive: " + *usage + "\n" + UsageText());
      return kWrongUsage;
    }
    return RunMonsterCommand(std::get<MonsterRequest>(parsed), console);
  }
  auto parsed = ParseArguments(arguments);
  if (auto* usage = std::get_if<UsageError>(&parsed)) {
    console.Err("pelorin-archive: " + usage->message + "\n" + UsageText());
    return kWrongUsage;
  }
  const Request& request = std::get<Request>(parsed);
  try {
    switch (request.command) {
      case Command::Help:
        console.Out(UsageText());
        return kSuccess;
      case Command::Info:
        return Info(request, console);
      case Command::List:
        return List(request, console);
      case Command::Export:
        return Export(request, console);
      case Command::ExportAll:
        return ExportAll(request, console);
      case Command::Code:
        return Code(request, console);
      case Command::Pictures:
        return Pictures(request, console);
    }
  } catch (const Failure& failure) {
    console.Err("pelorin-archive: " + failure.message + "\n");
    return kBadInput;
  }
  // Reached only when request.command holds a value outside the switch's cases.
  return kBadInput;
}

}  // namespace pelorin::cli
