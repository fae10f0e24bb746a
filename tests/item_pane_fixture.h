// A client folder with the server's item tables that go with it, for the item list's window
// tests, the end-to-end tests and the screenshots:
//   Data/Mon1        WIL, 100 slots (the monsters' side stays usable)
//   Data/Items       WIL, 40 slots: pictures at 0..29, empty slots 30..39 (the bag)
//   Data/DnItems     WZL, 40 slots: pictures at 0..19 (the ground)
//   Data/StateItem   WIL, 10 slots: pictures at 0..9 (worn)
//   StdItems.DB      a Paradox item table of seven items, GBK names, Looks as a number (N)
//   StdItems.sqlite  the same items in an SQLite table (rowids 1..7)
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "monster_pane_fixture.h"
#include "support/archive_writer.h"
#include "support/paradox_writer.h"

namespace pelorin::browser::testing {

struct FixtureItem {
  const char* gbk;
  const char* utf8;
  std::optional<std::int64_t> looks;
};

inline const std::vector<FixtureItem>& FixtureItems() {
  static const std::vector<FixtureItem> items = {
      {"\xC4\xBE\xBD\xA3", "木剑", 1},             // all three archives
      {"\xBD\xF0\xB4\xB4\xD2\xA9", "金创药", 25},  // bag only: none on the ground or worn
      {"\xCD\xC0\xC1\xFA", "屠龙", 5},             // all three
      {"\xB6\xB7\xF3\xD2", "斗笠", std::nullopt},  // NULL
      {"\xBD\xE4\xD6\xB8", "戒指", 35},            // an empty bag slot
      {"\xCF\xEE\xC1\xB4", "项链", 500},           // past every archive's end
      {"\xB2\xBC\xD2\xC2", "布衣", 5},             // shares 屠龙's Looks
  };
  return items;
}

inline paradox_writer::TableOptions FixtureItemTable() {
  namespace pw = paradox_writer;
  pw::TableOptions options;
  options.fields = pw::ItemFields(pw::ItemLayout::NumberLooks, pw::kNumber);
  options.value_field = "Looks";
  options.records_per_block = 4;
  for (const FixtureItem& item : FixtureItems()) options.records.push_back({item.gbk, item.looks});
  return options;
}

// Where the Looks field of the item at `position` (1-based) lies in StdItems.DB.
inline std::size_t FixtureLooksOffset(std::int64_t position) {
  const paradox_writer::TableOptions options = FixtureItemTable();
  return paradox_writer::RecordOffset(options, static_cast<std::size_t>(position - 1)) +
         paradox_writer::FieldOffset(options.fields, "Looks");
}

inline bool WriteFixtureItemSqlite(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE StdItems (Idx INTEGER, Name TEXT(30), StdMode INTEGER, "
                         "Shape INTEGER, Looks INTEGER, Price INTEGER)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO StdItems (rowid, Idx, Name, StdMode, Shape, Looks, "
                                "Price) VALUES (?1, ?1, ?2, 5, 0, ?3, 100)",
                                -1, &insert, nullptr) == SQLITE_OK;
  std::int64_t rowid = 0;
  for (const FixtureItem& item : FixtureItems()) {
    if (!ok) break;
    sqlite3_bind_int64(insert, 1, ++rowid);
    sqlite3_bind_text(insert, 2, item.utf8, -1, SQLITE_STATIC);
    if (item.looks) {
      sqlite3_bind_int64(insert, 3, *item.looks);
    } else {
      sqlite3_bind_null(insert, 3);
    }
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return ok;
}

// The first `pictures` of `slot_count` slots hold sprites, the rest are empty.
inline std::vector<archive_writer::Slot> LeadingSprites(int slot_count, int pictures,
                                                        std::uint32_t seed) {
  std::vector<archive_writer::Slot> sprites(static_cast<std::size_t>(slot_count));
  for (int index = 0; index < pictures; ++index) {
    sprites[static_cast<std::size_t>(index)] = archive_writer::SyntheticSprite(index, seed);
  }
  return sprites;
}

// Writes the Data folder and the item tables under `folder`; false when a file could not be
// written.
inline bool WriteItemFixture(const std::filesystem::path& folder) {
  namespace writer = archive_writer;
  const std::filesystem::path data = folder / "Data";
  std::filesystem::create_directories(data);
  writer::BuildWil(BlockSprites(100, 1)).WriteTo(data, "Mon1");
  writer::BuildWil(LeadingSprites(40, 30, 7)).WriteTo(data, "Items");
  writer::BuildWzl(LeadingSprites(40, 20, 8)).WriteTo(data, "DnItems");
  writer::BuildWil(LeadingSprites(10, 10, 9)).WriteTo(data, "StateItem");
  return WriteFixtureBytes(folder / "StdItems.DB",
                           paradox_writer::WriteTable(FixtureItemTable())) &&
         WriteFixtureItemSqlite(folder / "StdItems.sqlite");
}

}  // namespace pelorin::browser::testing
