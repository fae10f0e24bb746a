// The archives of the open folder as the left-hand list shows them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "browser/pictures/archive_census.h"

namespace pelorin::browser {

// Which archives of a client's Data folder the list shows: the monsters' MonN, or the three
// item archives.
enum class ArchiveSet { Monsters, Items };

struct ArchiveListEntry {
  int number = 0;  // N of MonN; 0 for an item archive or a single archive file not named MonN
  std::optional<archive::ItemArchive> item;  // which item archive, for one
  std::string name;                          // "Mon3", "Items", or the file name for a single file
  std::vector<std::filesystem::path> picture_files;  // every pair found, preferred first
  std::optional<archive::ArchiveInfo> info;          // set when the archive could be read
  archive::Failure failure{};                        // why it could not be read
  std::optional<SlotCensus> census{};                // once its slots have been counted

  bool readable() const { return info.has_value(); }
};

// One list entry per folder entry, in the scan's order.
std::vector<ArchiveListEntry> MakeArchiveList(const std::vector<archive::FolderEntry>& folder);

// The list for one archive file opened on its own (or that failed to open, with the reason).
ArchiveListEntry MakeSingleArchiveEntry(const std::filesystem::path& file,
                                        const std::optional<archive::ArchiveInfo>& info,
                                        const archive::Failure& failure = {});

// N for a file named MonN.<ext> (any letter case); none for another name.
std::optional<int> ArchiveNumberOfFile(const std::filesystem::path& file);

// The row of archive MonN; none when the list has no such archive.
std::optional<std::size_t> FindArchive(const std::vector<ArchiveListEntry>& list, int number);
// The row of an item archive; none when the list has no such archive.
std::optional<std::size_t> FindItemArchive(const std::vector<ArchiveListEntry>& list,
                                           archive::ItemArchive archive);

}  // namespace pelorin::browser
