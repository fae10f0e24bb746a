// The browser's settings kept in a map, for tests: what a window or a rule remembers can be read
// straight from `values`, and a value set there is what the next start finds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "browser/state/remembered_state.h"

namespace pelorin::browser::testing {

class MapStore : public SettingsStore {
 public:
  std::optional<std::string> Read(std::string_view key) const override {
    const auto found = values.find(std::string(key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void Write(std::string_view key, std::string_view value) override {
    values[std::string(key)] = std::string(value);
  }
  std::map<std::string, std::string> values;
};

}  // namespace pelorin::browser::testing
