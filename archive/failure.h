// What went wrong with an archive, as a kind and its facts: a file that cannot be opened, a
// damaged slot, or a repair made on opening. The command line prints the English sentence made
// here; the picture browser makes its own sentences from the same kind and facts.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pelorin::archive {

// The kind of file a failure says a file is not.
enum class FileRole { None, WilPictures, WixIndex, WzlPictures, WzxIndex, Wis };

// Each kind lists the facts it carries; `numbers` holds them in the order given.
enum class FailureKind {
  None,
  // A file or folder that cannot be opened; `file` names it.
  CannotOpen,                // system_words, cause
  NotRegularFile,            //
  CannotListFolder,          // system_words, cause
  PictureFileMissing,        // other_file: the picture file looked for
  UnsupportedFormat,         // extension
  NotAnArchive,              //
  TooShortForHeader,         // role; numbers: file size, header size
  NoTitle,                   // role (WZL or WZX)
  NoWisSignature,            //
  NoRecordWhereIndexPoints,  // other_file: the index; numbers: bits a pixel, colour count
  NoRecordAfterPalette,      // numbers: bits a pixel, colour count
  IndexPointsOutside,        // other_file: the picture file; numbers: offsets in the index
  // A damaged slot; no file.
  OffsetOutsideFile,    // numbers: offset, file size
  OffsetInsideHeader,   // numbers: offset
  TruncatedAtEnd,       // numbers: bytes needed, bytes left in the file
  TruncatedBeforeNext,  // numbers: bytes needed, bytes before the next picture
  RunLengthEndsEarly,   //
  AbsurdSize,           // numbers: width, height
  AbsurdDataLength,     // numbers: length
  UnknownPixelFormat,   // numbers: format
  Unreadable,           //
  CorruptDeflate,       //
  DeflateEndsEarly,     // numbers: bytes produced
  CorruptZlib,          //
  ZlibEndsEarly,        // numbers: bytes produced, bytes needed
  ZlibWrongSize,        // numbers: bytes produced, bytes needed
  DeflatedWrongSize,    // numbers: bytes held, bytes at 2 bytes a pixel, at 4
  StoredWrongSize,      // numbers: bytes held, bytes at 2 bytes a pixel, at 4
  MissingFromIndex,     // numbers: pictures the index states, entries it holds
  // A repair made on opening (ArchiveInfo::warnings).
  IndexCountMismatch,  // numbers: pictures the index states, entries it holds
  FileCountMismatch,   // numbers: pictures the picture file states, the index states
  GenerationMismatch,  // numbers: the header's generation, the records' (as Generation)
  NoPalette,           //
  IndexMissing,        // numbers: pictures found by walking the records
  WisTableMismatch,    // numbers: where the last picture ends, where the table starts
};

struct Failure {
  FailureKind kind = FailureKind::None;
  FileRole role = FileRole::None;
  std::string file;          // the file or folder it is about, as given; empty for a slot
  std::string other_file;    // a second file it names, by its name alone
  std::string extension;     // UnsupportedFormat: the extension, without the dot
  std::string system_words;  // the system's own words on why a file or folder did not open
  std::error_code cause;     // the same as an error code, when the system gave one
  std::vector<std::int64_t> numbers;
};

// The one-line English sentence: "Mon3.wil: not a WIL picture file (...)" for a file, the reason
// alone ("offset outside the file (offset 9, file size 8)") for a slot or a repair.
std::string EnglishText(const Failure& failure);

}  // namespace pelorin::archive
