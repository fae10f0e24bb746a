// A small client folder for the browser's tests, written with the test-side archive writer:
// Mon1 (WIL, 30 slots, slot 4 empty), Mon2 (WZL, 25 slots), Mon3 (not an archive at all), and
// a table that cuts them into small blocks.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace pelorin::browser::testing {

inline std::vector<archive_writer::Slot> NumberedSlots(int count, int empty_slot) {
  std::vector<archive_writer::Slot> result;
  for (int i = 0; i < count; ++i) {
    if (i == empty_slot) {
      result.emplace_back(std::nullopt);
    } else {
      result.emplace_back(archive_writer::NumberedPicture(8 + i, 6 + i % 5, -i, i, 256, true));
    }
  }
  return result;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Mon1: codes 0 (pictures 0-9), 1 (10-19), 2 (20-29); Mon2: codes 10 (0-4), 11 (5-24);
// Mon3: code 20 would start at 0, but the archive cannot be read.
inline constexpr const char* kFixtureTable = "1: 0 10 20\n2: 0 5\n3: 0\n";

inline void WriteFixtureFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  archive_writer::BuildWil(NumberedSlots(30, 4)).WriteTo(folder, "Mon1");
  archive_writer::BuildWzl(NumberedSlots(25, -1)).WriteTo(folder, "Mon2");
  WriteText(folder / "Mon3.wil", "not an archive");
  WriteText(folder / "Mon3.wix", "not an index");
  WriteText(folder / "fixture-table.txt", kFixtureTable);
}

}  // namespace pelorin::browser::testing
