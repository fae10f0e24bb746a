/*
 * Turns a Failure's kind and facts into one English line and records warnings on an ArchiveInfo.
 * Reason builds the sentence from the kind, reads its positional facts from `numbers`, and uses
 * the names and system words it needs. RoleText and GenerationText supply the wording for file
 * roles and generations. EnglishText puts the file name in front when there is one. AddWarning
 * stores both the sentence and the Failure, so the same warning can be worded again from its
 * facts.
 */
#include "archive/failure.h"

#include <algorithm>

#include "archive/archive.h"

namespace pelorin::archive {
namespace {

// FileRole::None, and any value with no enumerator, fall through to the general "picture archive".
std::string RoleText(FileRole role) {
  switch (role) {
    case FileRole::WilPictures:
      return "WIL picture file";
    case FileRole::WixIndex:
      return "WIX index file";
    case FileRole::WzlPictures:
      return "WZL picture file";
    case FileRole::WzxIndex:
      return "WZX index file";
    case FileRole::Wis:
      return "WIS file";
    case FileRole::None:
      break;
  }
  return "picture archive";
}

// Takes the fact as the int64 kept in `numbers` and casts it to Generation; NotApplicable and
// unknown values read "?".
std::string GenerationText(std::int64_t generation) {
  switch (static_cast<Generation>(generation)) {
    case Generation::Old:
      return "old";
    case Generation::New:
      return "new";
    case Generation::NewDesign:
      return "new design";
    case Generation::NotApplicable:
      break;
  }
  return "?";
}

// Needs numbers[at] and numbers[at + 1]: bits a pixel, then colour count, so {8, 256} gives "8-bit
// pixels (colour count 256)".
std::string ColourText(const Failure& f, std::size_t at) {
  return std::to_string(f.numbers[at]) + "-bit pixels (colour count " +
         std::to_string(f.numbers[at + 1]) + ")";
}

// The sentence without the file it is about.
std::string Reason(const Failure& f) {
  // A missing fact prints "?" rather than failing: TooShortForHeader with numbers {10} ends "it
  // has 10 bytes; its header alone takes ?".
  const auto n = [&f](std::size_t at) {
    return at < f.numbers.size() ? std::to_string(f.numbers[at]) : std::string("?");
  };
  // Built for every kind, though only the "not a ..." kinds use it; role None gives "not a picture
  // archive".
  const std::string not_a = "not a " + RoleText(f.role);
  switch (f.kind) {
    case FailureKind::None:
      return "unknown failure";
    case FailureKind::CannotOpen:
      return "cannot open (" + f.system_words + ")";
    case FailureKind::NotRegularFile:
      return "not a regular file";
    case FailureKind::CannotListFolder:
      return "cannot list the folder (" + f.system_words + ")";
    case FailureKind::PictureFileMissing:
      return "the picture file " + f.other_file + " is missing";
    case FailureKind::UnsupportedFormat:
      return "." + f.extension + " archives are not supported";
    case FailureKind::NotAnArchive:
      return "not a picture archive (expected .wil, .wix, .wzl, .wzx or .wis)";
    case FailureKind::TooShortForHeader:
      return not_a + " (it has " + n(0) + " bytes; its header alone takes " + n(1) + ")";
    case FailureKind::NoTitle:
      // The title's owner is WZX only for the WZX index role; every other role reads WZL.
      return not_a + " (its first 44 bytes hold no text ending in a zero byte, where a " +
             (f.role == FileRole::WzxIndex ? "WZX" : "WZL") + " file keeps its title)";
    case FailureKind::NoWisSignature:
      return not_a + " (its 512-byte header does not begin with \"WISA\")";
    case FailureKind::NoRecordWhereIndexPoints:
      return not_a + " (no picture record of " + ColourText(f, 0) + " fits where " + f.other_file +
             " points, under any header layout)";
    case FailureKind::NoRecordAfterPalette:
      return not_a + " (no picture record of " + ColourText(f, 0) +
             " follows its header and palette, and there is no index file)";
    case FailureKind::IndexPointsOutside:
      return not_a + " (none of its " + n(0) + " offsets points inside " + f.other_file + ")";
    case FailureKind::OffsetOutsideFile:
      return "offset outside the file (offset " + n(0) + ", file size " + n(1) + ")";
    case FailureKind::OffsetInsideHeader:
      return "offset inside the header (offset " + n(0) + ")";
    case FailureKind::TruncatedAtEnd:
    case FailureKind::TruncatedBeforeNext:
      // Both truncation kinds share one sentence and differ only in its end: with {5000, 1200},
      // TruncatedAtEnd says "1200 remain in the file" and TruncatedBeforeNext "1200 come before
      // the next picture".
      return "truncated data (the picture needs " + n(0) + " bytes, " + n(1) +
             (f.kind == FailureKind::TruncatedAtEnd ? " remain in the file)"
                                                    : " come before the next picture)");
    case FailureKind::RunLengthEndsEarly:
      return "truncated data (the run-length data ends early)";
    case FailureKind::AbsurdSize:
      return "absurd size " + n(0) + "x" + n(1);
    case FailureKind::AbsurdDataLength:
      return "absurd data length " + n(0);
    case FailureKind::UnknownPixelFormat:
      return "unknown pixel format " + n(0);
    case FailureKind::Unreadable:
      return "unreadable data (the file could not be read)";
    case FailureKind::CorruptDeflate:
      return "corrupt deflate data";
    case FailureKind::DeflateEndsEarly:
      return "corrupt deflate data (it ends after " + n(0) + " bytes)";
    case FailureKind::CorruptZlib:
      return "corrupt zlib stream";
    case FailureKind::ZlibEndsEarly:
      return "corrupt zlib stream (it ends after " + n(0) + " of " + n(1) + " bytes)";
    case FailureKind::ZlibWrongSize:
      return "corrupt zlib stream (it holds " + n(0) + " bytes, the picture needs " + n(1) + ")";
    case FailureKind::DeflatedWrongSize:
    case FailureKind::StoredWrongSize:
      // Three facts: bytes held, bytes needed at 2 bytes a pixel, and at 4; the kind chooses only
      // the opening words.
      return std::string(f.kind == FailureKind::DeflatedWrongSize ? "corrupt deflate data"
                                                                  : "truncated data") +
             " (it holds " + n(0) + " bytes, the picture needs " + n(1) +
             " at 2 bytes a pixel or " + n(2) + " at 4)";
    case FailureKind::MissingFromIndex:
    // The slot kind MissingFromIndex and the repair IndexCountMismatch print the same count
    // sentence.
    case FailureKind::IndexCountMismatch:
      return "count mismatch: the index states " + n(0) + " pictures but holds " + n(1);
    case FailureKind::FileCountMismatch:
      return "count mismatch: the picture file states " + n(0) + " pictures, the index " + n(1);
    case FailureKind::GenerationMismatch:
      // Uses at() rather than n, so a GenerationMismatch with fewer than two numbers throws
      // std::out_of_range instead of printing "?".
      return "generation: the header says " + GenerationText(f.numbers.at(0)) +
             " but the records fit the " + GenerationText(f.numbers.at(1)) + " layout";
    case FailureKind::NoPalette:
      return "no palette block: using the standard palette";
    case FailureKind::IndexMissing:
      return "index file missing: found " + n(0) + " pictures by walking the records";
    case FailureKind::WisTableMismatch:
      return "table: the last picture ends at " + n(0) + " but the table of entries starts at " +
             n(1);
  }
  // Reached only for a kind value outside the enumerators, since every enumerator returns inside
  // the switch.
  return "unknown failure";
}

}  // namespace

std::string EnglishText(const Failure& failure) {
  // An empty `file` marks a slot or a repair, whose sentence stands alone.
  if (failure.file.empty()) return Reason(failure);
  return failure.file + ": " + Reason(failure);
}

}  // namespace pelorin::archive

namespace pelorin::archive {

// Each call adds one entry to each vector, so warnings[i] is the sentence for warning_facts[i];
// the text is made before the Failure is moved in.
void AddWarning(ArchiveInfo& info, Failure warning) {
  info.warnings.push_back(EnglishText(warning));
  info.warning_facts.push_back(std::move(warning));
}

}  // namespace pelorin::archive
