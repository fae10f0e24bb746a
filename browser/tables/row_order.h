// The order of a list's shown rows by one of its columns, as both lists (monsters, items) sort:
// by the name, or by a number column whose empty values (NULL) come last either way; equal
// values keep the table's order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelorin::browser {

// `shown` holds indices into `rows`. `number_of(row)` is the row's value in a number column;
// with `by_name` the rows' `name` is compared instead.
template <class Row, class NumberOf>
void SortShownRows(std::vector<std::size_t>& shown, const std::vector<Row>& rows, bool by_name,
                   const NumberOf& number_of, bool descending) {
  const auto before = [&](std::size_t a, std::size_t b) {
    if (by_name) {
      return descending ? rows.at(b).name < rows.at(a).name : rows.at(a).name < rows.at(b).name;
    }
    const std::optional<std::int64_t> x = number_of(rows.at(a));
    const std::optional<std::int64_t> y = number_of(rows.at(b));
    if (!x || !y) return x.has_value() && !y.has_value();  // empty last, either way
    return descending ? *y < *x : *x < *y;
  };
  // The table's order first, so that the stable sort keeps it among equal values.
  std::sort(shown.begin(), shown.end());
  std::stable_sort(shown.begin(), shown.end(), before);
}

}  // namespace pelorin::browser
