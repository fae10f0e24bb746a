// What the item table tests share: an SQLite file holding both the monster table and the item
// table, and its rows read back exactly (every column with its SQLite type).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "monster_fixture.h"

namespace pelorin::server_tables::testing {

struct ItemRow {
  std::int64_t rowid;
  std::string name;  // UTF-8
  std::optional<std::int64_t> std_mode;
  std::optional<std::int64_t> looks;
};

// Adds StdItems("Idx", "Name", "StdMode", "Shape", "Looks", "Price") to the database (made when
// missing), the rows as given.
inline void AddSqliteItems(const std::filesystem::path& file, const std::vector<ItemRow>& rows) {
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db), SQLITE_OK);
  Exec(db,
       "CREATE TABLE StdItems (\"Idx\" INTEGER, \"Name\" TEXT(30), \"StdMode\" INTEGER, "
       "\"Shape\" INTEGER, \"Looks\" INTEGER, \"Price\" INTEGER)");
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO StdItems (rowid, Idx, Name, StdMode, Shape, Looks, "
                               "Price) VALUES (?1, ?1, ?2, ?3, 4, ?4, 500)",
                               -1, &insert, nullptr),
            SQLITE_OK);
  for (const ItemRow& row : rows) {
    sqlite3_bind_int64(insert, 1, row.rowid);
    sqlite3_bind_text(insert, 2, row.name.c_str(), -1, SQLITE_TRANSIENT);
    if (row.std_mode) {
      sqlite3_bind_int64(insert, 3, *row.std_mode);
    } else {
      sqlite3_bind_null(insert, 3);
    }
    if (row.looks) {
      sqlite3_bind_int64(insert, 4, *row.looks);
    } else {
      sqlite3_bind_null(insert, 4);
    }
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Every row of `table`, each as the text of all its columns quoted as SQL (rowid first): two
// reads are equal only when every value and its type are.
inline std::vector<std::string> QuotedRows(const std::filesystem::path& file,
                                           const std::string& table) {
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, ("SELECT rowid, * FROM " + table + " ORDER BY rowid").c_str(), -1, &select,
                     nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(select); ++i) {
      const int type = sqlite3_column_type(select, i);
      const unsigned char* text = sqlite3_column_text(select, i);
      row += std::to_string(type) + ":" + (text ? reinterpret_cast<const char*>(text) : "") + "|";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

}  // namespace pelorin::server_tables::testing
