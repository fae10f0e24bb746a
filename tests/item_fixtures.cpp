// Writes the item tables that the pelorin-archive test runs the tool on: a Paradox item table
// with a number (N) Looks (one record's Looks no whole number), a Paradox monster table, an
// SQLite file holding both tables, and client Data folders with the item archives in other
// letter cases and formats.
//
//   item_fixtures FOLDER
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

// 鸡 in GBK, and a 30-byte name would not fit this layout's A14: the A14 names of most tables.
pw::TableOptions ItemTable() {
  pw::TableOptions options;
  options.fields = pw::ItemFields(pw::ItemLayout::NumberLooks, pw::kNumber);
  options.value_field = "Looks";
  options.records_per_block = 4;
  options.block_numbers = {2, 1};
  options.records = {{"\xBC\xA6", 0},       {"Sword", 1},   {"Potion", 2},
                     {"Hat", std::nullopt}, {"Ring", 5000}, {"Odd", 7}};
  options.stored_numbers = {{5, 12.5}};
  return options;
}

pw::TableOptions MonsterTable() {
  pw::TableOptions options;
  options.records = {{"\xBC\xA6", 10}, {"Hen", 11}};
  return options;
}

bool WriteSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  bool ok =
      sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
      sqlite3_exec(db,
                   "CREATE TABLE Monster (Name TEXT(14), Race INTEGER, Appr INTEGER);"
                   "INSERT INTO Monster (rowid, Name, Race, Appr) VALUES"
                   " (1, '鸡', 1, 10), (5, '牛魔王', 2, 176);"
                   "CREATE TABLE StdItems (Idx INTEGER, Name TEXT(30), StdMode INTEGER,"
                   " Shape INTEGER, Looks INTEGER, Price INTEGER);"
                   "INSERT INTO StdItems (rowid, Idx, Name, StdMode, Shape, Looks, Price)"
                   " VALUES (1, 0, '木剑', 5, 1, 1, 100), (2, 1, '金创药(小量)', 0, 0, NULL, 5),"
                   " (7, 6, '屠龙', 5, 9, 2, 90000);",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: item_fixtures FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder / "Data");
  fs::create_directories(folder / "Bag");
  const bool ok = Write(folder / "StdItems.DB", pw::WriteTable(ItemTable())) &&
                  Write(folder / "Monster.DB", pw::WriteTable(MonsterTable())) &&
                  WriteSqlite(folder / "Mir.DB");
  // Bag pictures at 0 and 1, none at 2; ground at 0 and 2; worn at 0 only. Names as clients
  // spell them, in other letter cases.
  aw::BuildWil({aw::NumberedPicture(4, 3), aw::NumberedPicture(2, 2), std::nullopt})
      .WriteTo(folder / "Data", "items", true, true);
  aw::BuildWzl({aw::NumberedPicture(3, 3), std::nullopt, aw::NumberedPicture(2, 5)})
      .WriteTo(folder / "Data", "DnItems");
  aw::BuildWil({aw::NumberedPicture(5, 5)}).WriteTo(folder / "Data", "stateitem");
  // A folder with the bag archive alone.
  aw::BuildWil({aw::NumberedPicture(4, 3), std::nullopt, aw::NumberedPicture(2, 2)})
      .WriteTo(folder / "Bag", "Items");
  return ok ? 0 : 1;
}
