// Writes the monster tables that the pelorin-archive test runs the tool on: Paradox tables from
// the test-side writer, an SQLite table made through the SQLite library, a file of another
// kind, and a client Data folder with one archive.
//
//   monster_fixtures FOLDER
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/paradox_writer.h"

namespace {

namespace fs = std::filesystem;
namespace pw = pelorin::paradox_writer;
namespace aw = pelorin::archive_writer;

bool Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out.good();
}

// GBK names under a header saying 949, a name filling the field, the same name three times,
// a NULL code, three records a block chained through blocks 5, 2 and 7 with block 3 free.
pw::TableOptions QuirkyTable(std::uint8_t code_type) {
  pw::TableOptions options;
  options.fields = pw::MonsterFields(code_type, code_type == pw::kLong);
  options.records_per_block = 3;
  options.block_numbers = {5, 2, 7};
  options.free_blocks = {3};
  options.records = {
      {"\xBC\xA6", 10},      {"\xB0\xEB\xCA\xDE\xC8\xCB\xD5\xBD\xCA\xBF\xD6\xAE\xCD\xF5", 176},
      {"\xC2\xB9", 11},      {"\xBC\xA6", 10},
      {"Hen", std::nullopt}, {"\xBC\xA6", 12},
      {"\xC2\xB9", 0},       {"Skeleton", code_type == pw::kLong ? 2000000 : 32767}};
  return options;
}

bool WriteSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE Monster (Name TEXT(14), Race INTEGER, Appr INTEGER);"
                         "INSERT INTO Monster (rowid, Name, Race, Appr) VALUES"
                         " (1, '鸡', 1, 10), (2, '鹿', 1, NULL), (5, '牛魔王', 2, 176);",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: monster_fixtures FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder / "Data");
  std::vector<std::uint8_t> access(512, 0);
  const std::string jet = "Standard Jet DB";
  std::copy(jet.begin(), jet.end(), access.begin() + 4);
  const bool ok = Write(folder / "Monster.DB", pw::WriteTable(QuirkyTable(pw::kShort))) &&
                  Write(folder / "Long.DB", pw::WriteTable(QuirkyTable(pw::kLong))) &&
                  Write(folder / "Monster.mdb", access) && WriteSqlite(folder / "Mir.DB");
  // Mon2: a picture at 0 (code 10 under table 720), nothing at 720 or 1440 (codes 11, 12).
  aw::BuildWil({aw::NumberedPicture(4, 3), std::nullopt, aw::NumberedPicture(2, 2)})
      .WriteTo(folder / "Data", "Mon2");
  return ok ? 0 : 1;
}
