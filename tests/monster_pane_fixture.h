// A client folder with the server's monster tables that go with it, for the monster list's
// window tests, the Windows end-to-end test and the screenshots:
//   Data/Mon1   WIL, 400 slots: code 0 (picture 0); code 1 would start past its end
//   Data/Mon2   WZL, 300 slots: code 10 (picture 0); code 11 would start past its end
//   Data/Mon3   not an archive: code 20 has no picture
//   Data/Mon18  WZL, 4400 slots: codes 170..176 (pictures 0, 720, ... 4320)
// Each block's first 30 slots hold synthetic sprites; the others are empty.
//   Monster.DB  a Paradox table of ten monsters, GBK names, a short Appr, a NULL and a shared code
//   Monster.sqlite  the same monsters in an SQLite table (rowids 1..10)
//   Other.mdb   an Access database, which is not a monster table
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/archive_writer.h"
#include "support/paradox_writer.h"

namespace pelorin::browser::testing {

struct FixtureMonster {
  const char* gbk;
  const char* utf8;
  std::optional<std::int64_t> code;
};

// Under the 720 table.
inline const std::vector<FixtureMonster>& FixtureMonsters() {
  static const std::vector<FixtureMonster> monsters = {
      {"\xBC\xA6", "鸡", 10},                                 // Mon2 0, shared with 鹿
      {"\xC2\xB9", "鹿", 10},                                 //
      {"\xB5\xBE\xB2\xDD\xC8\xCB", "稻草人", 0},              // Mon1 0
      {"\xF7\xBC\xF7\xC3", "骷髅", 176},                      // Mon18 4320
      {"\xF7\xBC\xF7\xC3\xD5\xBD\xBD\xAB", "骷髅战将", 11},   // past Mon2's end
      {"\xBD\xA9\xCA\xAC", "僵尸", 20},                       // Mon3 cannot be read
      {"\xC5\xA3\xC4\xA7\xCD\xF5", "牛魔王", std::nullopt},   // NULL
      {"\xB0\xEB\xCA\xDE\xC8\xCB", "半兽人", 171},            // Mon18 720
      {"\xCE\xD6\xC2\xEA\xCE\xC0\xCA\xBF", "沃玛卫士", 172},  // Mon18 1440
      {"\xC7\xAF\xB3\xE6", "钳虫", 1},                        // past Mon1's end
  };
  return monsters;
}

inline paradox_writer::TableOptions FixtureParadoxTable() {
  paradox_writer::TableOptions options;
  for (const FixtureMonster& monster : FixtureMonsters()) {
    options.records.push_back({monster.gbk, monster.code});
  }
  options.records_per_block = 4;
  return options;
}

// Where the Appr field of the monster at `position` (1-based) lies in Monster.DB.
inline std::size_t FixtureCodeOffset(std::int64_t position) {
  const paradox_writer::TableOptions options = FixtureParadoxTable();
  return paradox_writer::RecordOffset(options, static_cast<std::size_t>(position - 1)) +
         paradox_writer::FieldOffset(options.fields, "Appr");
}

inline bool WriteFixtureBytes(const std::filesystem::path& file,
                              const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

inline bool WriteFixtureSqlite(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db) == SQLITE_OK &&
            sqlite3_exec(db, "CREATE TABLE Monster (Name TEXT(14), Race INTEGER, Appr INTEGER)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(db, "INSERT INTO Monster (rowid, Name, Race, Appr) VALUES (?, ?, 1, ?)",
                          -1, &insert, nullptr) == SQLITE_OK;
  std::int64_t rowid = 0;
  for (const FixtureMonster& monster : FixtureMonsters()) {
    if (!ok) break;
    sqlite3_bind_int64(insert, 1, ++rowid);
    sqlite3_bind_text(insert, 2, monster.utf8, -1, SQLITE_STATIC);
    if (monster.code) {
      sqlite3_bind_int64(insert, 3, *monster.code);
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

// An archive of `slot_count` slots with sprites in the first pictures of every 720-picture block
// (what the list, the grid and the confirmation show) and empty slots elsewhere, which keeps the
// files small.
inline std::vector<archive_writer::Slot> BlockSprites(int slot_count, std::uint32_t seed) {
  constexpr int kBlock = 720;
  constexpr int kSpritesPerBlock = 30;
  std::vector<archive_writer::Slot> result(static_cast<std::size_t>(slot_count));
  for (int index = 0; index < slot_count; ++index) {
    if (index % kBlock < kSpritesPerBlock) {
      result[static_cast<std::size_t>(index)] = archive_writer::SyntheticSprite(index, seed);
    }
  }
  return result;
}

// Writes the Data folder and the tables under `folder`; false when a file could not be written.
inline bool WriteMonsterFixture(const std::filesystem::path& folder) {
  namespace writer = archive_writer;
  const std::filesystem::path data = folder / "Data";
  std::filesystem::create_directories(data);
  writer::BuildWil(BlockSprites(400, 1)).WriteTo(data, "Mon1");
  writer::BuildWzl(BlockSprites(300, 2)).WriteTo(data, "Mon2");
  std::ofstream(data / "Mon3.wil", std::ios::binary) << "not an archive";
  std::ofstream(data / "Mon3.wix", std::ios::binary) << "not an index";
  writer::BuildWzl(BlockSprites(4400, 18)).WriteTo(data, "Mon18");
  std::vector<std::uint8_t> access(512, 0);
  const std::string jet = "Standard Jet DB";
  std::copy(jet.begin(), jet.end(), access.begin() + 4);
  return WriteFixtureBytes(folder / "Monster.DB",
                           paradox_writer::WriteTable(FixtureParadoxTable())) &&
         WriteFixtureSqlite(folder / "Monster.sqlite") &&
         WriteFixtureBytes(folder / "Other.mdb", access);
}

}  // namespace pelorin::browser::testing
