// What the monster table tests share: a folder of their own, whole files read and written,
// GBK names, and SQLite tables made through the SQLite library.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::server_tables::testing {

using Bytes = std::vector<std::uint8_t>;

// GBK bytes of a few names, spelled out so that the tests need no converter of their own.
inline const std::string kChickenGbk = "\xBC\xA6";  // 鸡
inline const std::string kDeerGbk = "\xC2\xB9";     // 鹿
// 7 characters, all 14 bytes of the field, no terminator: 半兽人战士之王
inline const std::string kFullNameGbk = "\xB0\xEB\xCA\xDE\xC8\xCB\xD5\xBD\xCA\xBF\xD6\xAE\xCD\xF5";
inline const std::string kFullNameUtf8 = "半兽人战士之王";

class TempFolder {
 public:
  explicit TempFolder(const std::string& what) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("pelorin-") + what + "-" + test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Files made read-only by a test must be writable again to be removed on Windows.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An SQLite row of table Monster; rowid as given.
struct SqliteRow {
  std::int64_t rowid;
  std::string name;  // UTF-8
  std::optional<std::int64_t> code;
};

inline void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << " in " << sql;
}

// A monster table as the newer engines keep it: Name TEXT, Appr INTEGER and more, no key.
inline void MakeSqliteTable(const std::filesystem::path& file, const std::vector<SqliteRow>& rows,
                            const std::string& journal_mode = "delete") {
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(reinterpret_cast<const char*>(name.c_str()), &db), SQLITE_OK);
  Exec(db, "PRAGMA journal_mode=" + journal_mode);
  Exec(db,
       "CREATE TABLE Monster (\"Name\" TEXT(14), \"Race\" INTEGER, \"Appr\" INTEGER, "
       "\"Lvl\" INTEGER)");
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO Monster (rowid, Name, Race, Appr, Lvl) "
                               "VALUES (?1, ?2, 7, ?3, 9)",
                               -1, &insert, nullptr),
            SQLITE_OK);
  Exec(db, "BEGIN");
  for (const SqliteRow& row : rows) {
    sqlite3_bind_int64(insert, 1, row.rowid);
    sqlite3_bind_text(insert, 2, row.name.c_str(), -1, SQLITE_TRANSIENT);
    if (row.code) {
      sqlite3_bind_int64(insert, 3, *row.code);
    } else {
      sqlite3_bind_null(insert, 3);
    }
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  Exec(db, "COMMIT");
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// Every row of Monster as (rowid, name, code), read with the SQLite library.
inline std::vector<SqliteRow> SqliteRows(const std::filesystem::path& file) {
  const std::u8string name = file.u8string();
  sqlite3* db = nullptr;
  std::vector<SqliteRow> rows;
  if (sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db, SQLITE_OPEN_READONLY,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT rowid, Name, Appr FROM Monster ORDER BY rowid", -1, &select,
                     nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    SqliteRow row{sqlite3_column_int64(select, 0),
                  reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), std::nullopt};
    if (sqlite3_column_type(select, 2) != SQLITE_NULL) row.code = sqlite3_column_int64(select, 2);
    rows.push_back(row);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

inline bool operator==(const SqliteRow& a, const SqliteRow& b) {
  return a.rowid == b.rowid && a.name == b.name && a.code == b.code;
}

}  // namespace pelorin::server_tables::testing
