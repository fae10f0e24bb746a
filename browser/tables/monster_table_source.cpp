/*
 * Decides where a monster or item table comes from. The command line is parsed into a pictures
 * path, the two table paths, help and version flags, and the first problem met. A dropped file is
 * judged by its name and its first bytes to be either a database or pictures. Table paths are
 * saved as UTF-8 under two settings keys and read back only while the file still exists;
 * StartMonsterTable prefers the command line over the remembered path.
 */
#include "browser/tables/monster_table_source.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>

#include "browser/pictures/archive_list.h"
#include "browser/state/path_text.h"
#include "browser/tables/monster_texts.h"
#include "server_tables/paradox_format.h"

namespace pelorin::browser {
namespace {

constexpr std::string_view kMonstersOption = "--monsters";
constexpr std::string_view kItemsOption = "--items";
constexpr std::string_view kMonsterTableKey = "monster_table";
constexpr std::string_view kItemTableKey = "item_table";

// Enough of the start of a file to tell the kinds of table apart (a Paradox header's sizes and
// versions lie in its first 0x60 bytes).
constexpr std::size_t kSniffBytes = 2048;

// Only the bytes A to Z change, so the bytes of UTF-8 sequences pass through untouched.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// extension() keeps the leading dot and is lowered first, so "MON1.WIL" matches ".wil".
bool NamedLikeArchive(const std::filesystem::path& file) {
  const std::string extension = LowerAscii(PathToUtf8(file.extension()));
  for (const char* picture : {".wil", ".wix", ".wzl", ".wzx", ".wis"}) {
    if (extension == picture) return true;
  }
  return false;
}

bool NamedLikeDatabase(const std::filesystem::path& file) {
  const std::string extension = LowerAscii(PathToUtf8(file.extension()));
  for (const char* database : {".db", ".sqlite", ".sqlite3", ".mdb", ".accdb"}) {
    if (extension == database) return true;
  }
  return false;
}

bool StartsLikeDatabase(std::span<const std::uint8_t> bytes) {
  // The length is checked before the comparison, so a file shorter than the signature never reads
  // past the bytes read.
  const auto at = [&](std::size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() &&
           std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
  };
  // The SQLite signature ends with a NUL, hence its explicit length of 16; the Jet and ACE names
  // start at offset 4.
  return at(0, std::string_view("SQLite format 3\0", 16)) || at(4, "Standard Jet DB") ||
         at(4, "Standard ACE DB") || server_tables::paradox::LooksLikeParadox(bytes);
}

}  // namespace

PicturesCommandLine ParsePicturesCommandLine(const std::vector<std::string>& arguments) {
  PicturesCommandLine parsed;
  const auto problem = [&parsed](std::string text) {
    // Only the first problem is kept; later ones are dropped while parsing goes on.
    if (!parsed.problem) parsed.problem = std::move(text);
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "--monsters TABLE" or "--monsters=TABLE", and the same for --items: true when the
    // argument is that option (its table taken, or the problem said).
    const auto table_option = [&](std::string_view option,
                                  std::optional<std::filesystem::path>& table,
                                  std::string_view missing) {
      std::optional<std::string> value;
      // As the last argument, the option takes no value and so gives the missing-table problem;
      // otherwise the next argument is consumed by advancing i and is never read as the pictures
      // path.
      if (argument == option) {
        if (i + 1 < arguments.size()) value = arguments[++i];
      } else if (argument.starts_with(std::string(option) + "=")) {
        value = argument.substr(option.size() + 1);
      } else {
        return false;
      }
      // "--monsters=" with nothing after the sign counts as missing too.
      if (!value || value->empty()) {
        problem(std::string(missing));
      } else {
        table = PathFromUtf8(*value);
      }
      return true;
    };
    // Table options are tried first, so "--monsters" and "--items" are never reported as unknown
    // options.
    if (table_option(kMonstersOption, parsed.monster_table, texts::kMonstersOptionWithoutTable) ||
        table_option(kItemsOption, parsed.item_table, texts::kItemsOptionWithoutTable)) {
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      parsed.wants_help = true;
    } else if (argument == "--version") {
      parsed.wants_version = true;
    } else if (argument.starts_with("--")) {
      problem(texts::UnknownOptionText(argument));
    } else if (argument.empty()) {
      continue;
    } else if (!parsed.pictures) {
      parsed.pictures = PathFromUtf8(argument);
    } else {
      problem(texts::SecondPathText(PathToUtf8(*parsed.pictures), argument));
    }
  }
  return parsed;
}

bool IsMonsterTableDrop(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form keeps a missing or unreadable path from throwing and returns false; a name
  // like an archive wins over any content.
  if (!std::filesystem::is_regular_file(path, error) || NamedLikeArchive(path)) return false;
  if (ArchiveNumberOfFile(path)) return false;
  std::ifstream in(path, std::ios::binary);
  std::array<std::uint8_t, kSniffBytes> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // gcount gives the bytes actually read, so a short file is sniffed only over those, and a file
  // that cannot be opened reads zero bytes and falls back on its name.
  const auto got = static_cast<std::size_t>(in.gcount());
  return StartsLikeDatabase(std::span<const std::uint8_t>(bytes.data(), got)) ||
         NamedLikeDatabase(path);
}

namespace {

std::optional<std::filesystem::path> RememberedTable(const SettingsStore& store,
                                                     std::string_view key) {
  const std::optional<std::string> text = store.Read(key);
  // An absent or empty setting, or a path that is no longer a regular file, gives none instead of
  // a table that would fail to open.
  if (!text || text->empty()) return std::nullopt;
  const std::filesystem::path table = PathFromUtf8(*text);
  std::error_code error;
  if (!std::filesystem::is_regular_file(table, error)) return std::nullopt;
  return table;
}

}  // namespace

std::optional<std::filesystem::path> RememberedMonsterTable(const SettingsStore& store) {
  return RememberedTable(store, kMonsterTableKey);
}

std::optional<std::filesystem::path> RememberedItemTable(const SettingsStore& store) {
  return RememberedTable(store, kItemTableKey);
}

void RememberItemTable(SettingsStore& store, const std::filesystem::path& table) {
  // Stored as UTF-8 text so that PathFromUtf8 turns it back into the same path.
  store.Write(kItemTableKey, PathToUtf8(table));
}

void RememberMonsterTable(SettingsStore& store, const std::filesystem::path& table) {
  store.Write(kMonsterTableKey, PathToUtf8(table));
}

std::optional<std::filesystem::path> StartMonsterTable(
    const std::optional<std::filesystem::path>& command_line, const SettingsStore& store) {
  // The command line's path wins even if its file is missing; the remembered one is used only when
  // none was given.
  if (command_line) return command_line;
  return RememberedMonsterTable(store);
}

}  // namespace pelorin::browser
