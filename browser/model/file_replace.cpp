#include "browser/model/file_replace.h"

#include <fstream>
#include <system_error>

#include "browser/state/path_text.h"
#include "browser/texts/view_texts.h"

namespace pelorin::browser {

std::filesystem::path BackupPathFor(const std::filesystem::path& file) {
  std::filesystem::path backup = file;
  // Only the last extension moves after ".bak": "a.tar.gz" gives "a.tar.bak.gz", and "notes" with
  // no extension gives "notes.bak".
  backup.replace_filename(file.stem().native() + std::filesystem::path(".bak").native() +
                          file.extension().native());
  return backup;
}

std::optional<std::string> ReplaceFileKeepingBackup(const std::filesystem::path& file,
                                                    std::span<const std::uint8_t> bytes) {
  const std::string shown = PathToUtf8(file);
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return texts::WriteFailedText(shown, texts::kCannotCreateFile);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late still shows up in the check below.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return texts::WriteFailedText(shown, texts::kDiskWriteFailed);
    }
  }
  std::error_code error;
  // A first write has no earlier file to keep, so it goes straight to the rename.
  if (std::filesystem::exists(file, error)) {
    std::filesystem::copy_file(file, BackupPathFor(file),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::filesystem::remove(part, error);
      return texts::WriteFailedText(shown, texts::kBackupFailed);
    }
  }
  std::filesystem::rename(part, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return texts::WriteFailedText(shown, texts::kCannotReplaceFile);
  }
  return std::nullopt;
}

}  // namespace pelorin::browser
