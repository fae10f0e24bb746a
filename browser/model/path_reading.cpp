/*
 * Turns a path into a PathRead without touching the model. A folder goes through ReadFolder, which
 * lists one archive set, falls back to a Data folder below it when the folder has none, and opens
 * the first readable archive. A regular file is opened as a single archive with a one-entry list.
 * Failures come back as problem text rather than as exceptions.
 */
#include "browser/model/path_reading.h"

#include <exception>
#include <system_error>

#include "browser/pictures/data_folder.h"
#include "browser/state/path_text.h"
#include "browser/texts/texts.h"

namespace pelorin::browser {
namespace {

std::vector<archive::FolderEntry> Scan(const std::filesystem::path& folder, ArchiveSet set) {
  return set == ArchiveSet::Items ? archive::ScanItemArchives(folder) : archive::ScanFolder(folder);
}

PathRead ReadFolder(PathRead read, ArchiveSet set) {
  std::vector<archive::FolderEntry> folder;
  read.opened = read.path;
  try {
    folder = Scan(read.path, set);
    // Only an empty scan looks below; when the Data folder is used, read.opened names it instead
    // of the folder asked.
    if (folder.empty()) {
      if (const std::optional<std::filesystem::path> data = DataFolderBelow(read.path)) {
        folder = Scan(*data, set);
        read.opened = *data;
      }
    }
  } catch (const archive::ArchiveError& failure) {
    read.problem = texts::OpenFailedText(read.path, failure.failure());
    return read;
  } catch (const std::exception& failure) {
    read.problem = texts::OpenFailedText(PathToUtf8(read.path), failure.what());
    return read;
  }
  read.archives = MakeArchiveList(folder);
  // The loop stops at the first archive that opens; a readable entry that throws goes into refused
  // and the next row is tried. When none opens, archive and row stay empty and no problem is set.
  for (std::size_t row = 0; row < read.archives.size() && !read.archive; ++row) {
    const ArchiveListEntry& entry = read.archives[row];
    if (!entry.readable() || entry.picture_files.empty()) continue;
    try {
      read.archive =
          archive::OpenArchive(entry.picture_files.front(), archive::PageResidency::Bounded);
      read.row = row;
    } catch (const archive::ArchiveError& failure) {
      read.refused.emplace_back(row, failure.failure());
    }
  }
  return read;
}

}  // namespace

PathRead ReadPath(const std::filesystem::path& path, ArchiveSet set) {
  PathRead read;
  read.path = path;
  std::error_code error;
  // A failed check counts as not a folder, so the existence test below reports it.
  if (std::filesystem::is_directory(path, error)) return ReadFolder(std::move(read), set);
  if (!std::filesystem::exists(path, error)) {
    read.problem = texts::OpenFailedText(PathToUtf8(path), "没有这个文件或文件夹");
    return read;
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    read.problem = texts::OpenFailedText(PathToUtf8(path), "不是文件夹，也不是图库文件");
    return read;
  }
  try {
    read.archive = archive::OpenArchive(path, archive::PageResidency::Bounded);
  } catch (const archive::ArchiveError& failure) {
    read.problem = texts::OpenFailedText(path, failure.failure());
    return read;
  }
  read.opened = path;
  read.archives = {MakeSingleArchiveEntry(path, read.archive->Info())};
  read.row = 0;
  return read;
}

}  // namespace pelorin::browser
