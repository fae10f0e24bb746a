// Which of the server's tables a file (or one table of an SQLite file) is: the monster table with
// its appearance code Appr, or the item table with its picture index Looks.
#pragma once

#include <optional>
#include <string_view>

namespace pelorin::server_tables {

enum class TableSubject { Monsters, Items };

// The table's name in an SQLite file (and in the journal): "Monster", "StdItems".
constexpr std::string_view TableName(TableSubject subject) {
  return subject == TableSubject::Items ? "StdItems" : "Monster";
}

// The field a write changes: "Appr", "Looks".
constexpr std::string_view ValueFieldName(TableSubject subject) {
  return subject == TableSubject::Items ? "Looks" : "Appr";
}

// The subject whose table is named `table` with the value field `field` (letter case as
// written by TableName and ValueFieldName); none for any other pair.
constexpr std::optional<TableSubject> SubjectNamed(std::string_view table, std::string_view field) {
  for (TableSubject subject : {TableSubject::Monsters, TableSubject::Items}) {
    if (table == TableName(subject) && field == ValueFieldName(subject)) return subject;
  }
  return std::nullopt;
}

}  // namespace pelorin::server_tables
