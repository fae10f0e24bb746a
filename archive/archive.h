// The client's picture archives: one interface over every supported format.
//
// Opening reads only the index and the headers it needs; pictures are read on demand with
// positional reads, so `Decode` may be called from several threads at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/failure.h"
#include "archive/item_archives.h"

namespace pelorin::archive {

enum class Format { Wil, Wzl, Wis };
// WIL only: the layout of header, index and records. NewDesign files have 16-byte records of
// deflated RGB565 (or 32-bit) rows and carry 0x20 at offset 56.
enum class Generation { Old, New, NotApplicable, NewDesign };
enum class PixelFormat { Indexed8, Rgb565, Bgr24, Bgra32, Mixed };

// A file that cannot be opened as an archive at all. The message is one line naming the file,
// what it is not, and why ("Mon3.wil: not a WIL picture file (no picture record fits ...)");
// failure() holds the same as a kind and its facts.
class ArchiveError : public std::runtime_error {
 public:
  explicit ArchiveError(Failure failure)
      : std::runtime_error(EnglishText(failure)), failure_(std::move(failure)) {}
  const Failure& failure() const { return failure_; }

 private:
  Failure failure_;
};

struct ArchiveInfo {
  Format format = Format::Wil;
  Generation generation = Generation::NotApplicable;
  PixelFormat pixel_format = PixelFormat::Indexed8;
  std::filesystem::path picture_file;
  std::filesystem::path index_file;     // empty for .wis, or when the index was missing
  std::int64_t index_count = 0;         // the count the index states
  std::int64_t picture_file_count = 0;  // the count the picture file states
  // Slots shown: every entry the index holds, plus those it states but lacks (each Damaged,
  // "count mismatch"), as many as the picture file could hold at all. Without an index, the
  // records found by walking the picture file.
  std::int64_t slot_count = 0;
  std::vector<std::string> warnings;     // count mismatches and other repairs made on opening
  std::vector<Failure> warning_facts{};  // the same warnings as kinds and facts
};

// Adds a warning in both forms.
void AddWarning(ArchiveInfo& info, Failure warning);

enum class SlotState { Picture, Empty, Damaged };

// What is known of a slot without decoding its pixels.
struct SlotHeader {
  SlotState state = SlotState::Empty;
  int width = 0;
  int height = 0;
  int x = 0;  // signed drawing offsets relative to the sprite's anchor
  int y = 0;
  std::string damage;      // why the slot is damaged, in English, one line
  Failure damage_facts{};  // the same as a kind and its facts
};

// One decoded picture: 32-bit RGBA, top row first, width * height * 4 bytes. Transparent
// pixels are 0,0,0,0; every other pixel has alpha 255, except in 32-bit pictures that carry
// their own alpha, which is kept (straight, not premultiplied: 1 to 255).
struct Picture {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  std::vector<std::uint8_t> rgba;
};

struct DecodeResult {
  SlotState state = SlotState::Empty;
  Picture picture;         // set when state is Picture
  std::string damage;      // set when state is Damaged
  Failure damage_facts{};  // the same as a kind and its facts
};

class Archive {
 public:
  virtual ~Archive() = default;
  virtual const ArchiveInfo& Info() const = 0;
  std::int64_t SlotCount() const { return Info().slot_count; }
  // Reads only the slot's record header. Thread-safe. A slot it reports as a Picture can still
  // turn out Damaged on decoding (a corrupt zlib stream shows only then).
  virtual SlotHeader Header(std::int64_t index) const = 0;
  // Reads and decodes one picture. Thread-safe; never throws for a bad picture (it is
  // reported as Damaged with the reason); an index outside [0, SlotCount()) is Empty.
  virtual DecodeResult Decode(std::int64_t index) const = 0;
};

// What becomes of the picture file's pages once read through its memory map (Linux): kept in the
// process's resident memory until the archive is closed, which is fastest when pictures are
// decoded again and again, or let go every few megabytes read, so that a program that shows
// an archive of hundreds of megabytes (the picture browser) does not hold all of it. Pages let
// go stay in the system's file cache.
enum class PageResidency { KeepRead, Bounded };

// Opens an archive given either of its files (MonN.wil/.wix, MonN.wzl/.wzx in any letter
// case) or a .wis file. Throws ArchiveError naming the file and the problem.
std::unique_ptr<Archive> OpenArchive(const std::filesystem::path& either_file,
                                     PageResidency residency = PageResidency::KeepRead);

// One archive found in a folder: a numbered monster archive, or one of the item archives.
struct FolderEntry {
  int number = 0;                                    // N of MonN; 0 for an item archive
  std::optional<ItemArchive> item;                   // which item archive, for one
  std::vector<std::filesystem::path> picture_files;  // every pair found, preferred first
                                                     // (.wzl, then .wil, then .wis)
  std::optional<ArchiveInfo> info;                   // of the preferred pair, when it opened
  std::string error;                                 // why it could not be opened
  Failure failure{};                                 // the same as a kind and its facts
};

// The MonN archives of a folder in numeric order, each opened far enough to know its format
// and picture count; no picture is decoded.
std::vector<FolderEntry> ScanFolder(const std::filesystem::path& folder);

// The item archives of a folder that it has (Items, DnItems, StateItem, in that order), opened
// as far as ScanFolder opens its archives.
std::vector<FolderEntry> ScanItemArchives(const std::filesystem::path& folder);

}  // namespace pelorin::archive
