// Opening an archive from either of its files.
#include <system_error>

#include "archive/archive.h"
#include "archive/archive_readers.h"
#include "archive/byte_source.h"
#include "archive/folder_listing.h"
#include "archive/path_text.h"

namespace pelorin::archive {
namespace {

// The file beside `file` with the same stem (any letter case) and extension `ext` (any
// letter case); nothing when there is none.
std::optional<std::filesystem::path> Companion(const std::filesystem::path& file,
                                               const std::string& ext) {
  // The folder is listed rather than probed, so the name comes back as it is stored even
  // on file systems that ignore letter case.
  const std::filesystem::path folder = file.parent_path();
  const std::string stem = PathText(file.stem());
  std::error_code error;
  // An empty parent, as for a bare file name, is listed as the current folder. The match then
  // comes back as a bare name, so it stays relative like the given path.
  const auto listing_folder = folder.empty() ? std::filesystem::path(".") : folder;
  for (const ListedFile& listed : ListFolder(listing_folder, error)) {
    const std::filesystem::path& path = listed.path;
    // Directories and other non-regular entries with a matching name are skipped. The first
    // matching regular file in listing order wins.
    if (LowerExtension(path) == ext && EqualsIgnoringCase(PathText(path.stem()), stem) &&
        listed.regular) {
      return folder.empty() ? path.filename() : path;
    }
  }
  return std::nullopt;
}

// Finds the other file of a picture/index pair, opens the files as byte sources and passes them to
// the format's opener. When given an index, the picture file must exist, or an ArchiveError names
// the file name expected beside it. When given a picture file with no index beside it, index_path
// stays empty and the opener gets no index source.
std::unique_ptr<Archive> OpenPair(const std::filesystem::path& given, bool given_is_index,
                                  const std::string& picture_ext, const std::string& index_ext,
                                  std::unique_ptr<Archive> (*open)(const ArchiveSources&),
                                  PageResidency residency) {
  ArchiveSources sources;
  if (given_is_index) {
    const auto picture = Companion(given, picture_ext);
    if (!picture) {
      std::filesystem::path expected = given;
      expected.replace_extension("." + picture_ext);
      Failure failure;
      failure.kind = FailureKind::PictureFileMissing;
      failure.file = PathText(given);
      failure.other_file = PathText(expected.filename());
      throw ArchiveError(std::move(failure));
    }
    sources.picture_path = *picture;
    sources.index_path = given;
  } else {
    sources.picture_path = given;
    if (auto index = Companion(given, index_ext)) sources.index_path = *index;
  }
  // Only the picture file gets the caller's residency; the index is opened with OpenFileSource's
  // default.
  sources.pictures = OpenFileSource(sources.picture_path, residency);
  if (!sources.index_path.empty()) sources.index = OpenFileSource(sources.index_path);
  return open(sources);
}

}  // namespace

std::unique_ptr<Archive> OpenArchive(const std::filesystem::path& either_file,
                                     PageResidency residency) {
  const std::string ext = LowerExtension(either_file);
  // Either file of a pair opens the archive: "x.wix" finds "x.wil" beside it, and "x.wil" finds
  // "x.wix".
  if (ext == "wil" || ext == "wix") {
    return OpenPair(either_file, ext == "wix", "wil", "wix", &OpenWil, residency);
  }
  if (ext == "wzl" || ext == "wzx") {
    return OpenPair(either_file, ext == "wzx", "wzl", "wzx", &OpenWzl, residency);
  }
  // A .wis file is opened on its own; no index is looked up for it.
  if (ext == "wis") {
    ArchiveSources sources;
    sources.picture_path = either_file;
    sources.pictures = OpenFileSource(either_file, residency);
    return OpenWis(sources);
  }
  // These extensions are reported as an unsupported format rather than as not an archive, and the
  // error carries the extension.
  if (ext == "wtl" || ext == "fil" || ext == "lib") {
    Failure failure;
    failure.kind = FailureKind::UnsupportedFormat;
    failure.file = PathText(either_file);
    failure.extension = ext;
    throw ArchiveError(std::move(failure));
  }
  Failure failure;
  failure.kind = FailureKind::NotAnArchive;
  failure.file = PathText(either_file);
  throw ArchiveError(std::move(failure));
}

}  // namespace pelorin::archive
