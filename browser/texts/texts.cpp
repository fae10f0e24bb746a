/*
 * Builds the browser's status, list, tooltip and error texts from list entries, slot headers,
 * go-to failures and table-file errors. Failure sentences come from FailureText, and paths become
 * UTF-8 through PathToUtf8. Texts reuse one another: ArchiveLine uses SlotCount and CodeCaption
 * uses TableDisplayName. The go-to and table-file texts fall back to their plain problem
 * sentences.
 */
#include "browser/texts/texts.h"

#include "browser/state/path_text.h"
#include "browser/texts/failure_texts.h"
#include "browser/texts/view_texts.h"

namespace pelorin::browser::texts {
namespace {

std::string_view PixelFormatName(archive::PixelFormat format) {
  switch (format) {
    case archive::PixelFormat::Indexed8:
      return "8 位";
    case archive::PixelFormat::Rgb565:
      return "16 位";
    case archive::PixelFormat::Bgr24:
      return "24 位";
    case archive::PixelFormat::Bgra32:
      return "32 位";
    case archive::PixelFormat::Mixed:
      return "混合";
  }
  return "";
}

// A sign appears only for negatives: -12 reads "-12", 50 reads "50".
std::string Signed(int value) { return std::to_string(value); }

// The archive's other picture files of the same name, which the list does not open: "Mon2.wil".
std::string OtherFileNames(const ArchiveListEntry& entry) {
  // Index 0 is the file the list opened, so naming starts at 1, with the enumeration comma between
  // names; one file gives an empty text.
  std::string names;
  for (std::size_t i = 1; i < entry.picture_files.size(); ++i) {
    if (i > 1) names += "、";
    names += PathToUtf8(entry.picture_files[i].filename());
  }
  return names;
}

}  // namespace

std::string_view FormatName(archive::Format format) {
  switch (format) {
    case archive::Format::Wil:
      return "WIL";
    case archive::Format::Wzl:
      return "WZL";
    case archive::Format::Wis:
      return "WIS";
  }
  return "";
}

std::string ArchiveLine(const ArchiveListEntry& entry) {
  std::string line = entry.name + "  ";
  // An entry without info could not be read, so the line gives the reason in place of format and
  // counts.
  if (!entry.info) return line + "无法读取：" + FailureText(entry.failure);
  line += FormatName(entry.info->format);
  line += ' ';
  line += PixelFormatName(entry.info->pixel_format);
  line += " · " + SlotCount(entry.info->slot_count, entry.census);
  if (entry.census && entry.census->damaged > 0) line += " · 部分损坏";
  if (entry.picture_files.size() > 1) line += " · 另有 " + OtherFileNames(entry) + " 未打开";
  return line;
}

std::string ArchiveDetails(const ArchiveListEntry& entry) {
  // The same text as ArchiveRefusedText, here shown as the tooltip.
  if (!entry.info) return entry.name + " 无法读取：" + FailureText(entry.failure);
  std::string details = PathToUtf8(entry.info->picture_file);
  if (entry.picture_files.size() > 1) details += "（另有 " + OtherFileNames(entry) + " 未打开）";
  if (entry.census) {
    // Appended piece by piece: g++ 12 at -O3 reports a false overlap in `"\n" + std::string`.
    details += '\n';
    details += std::to_string(entry.census->pictures) + " 张图片，" +
               std::to_string(entry.census->empty) + " 个空位置";
    if (entry.census->damaged > 0) {
      details += "，" + std::to_string(entry.census->damaged) + " 个位置已损坏";
    }
  }
  // Each warning recorded at opening goes on its own line after "注意：".
  for (const archive::Failure& warning : entry.info->warning_facts) {
    details += "\n注意：" + FailureText(warning);
  }
  return details;
}

std::string ArchiveRefusedText(const ArchiveListEntry& entry) {
  return entry.name + " 无法读取：" + FailureText(entry.failure);
}

std::string PictureDetails(std::int64_t index, const archive::SlotHeader& header) {
  std::string details = "序号 " + std::to_string(index);
  switch (header.state) {
    case archive::SlotState::Empty:
      return details + "　空（没有图片）";
    case archive::SlotState::Damaged:
      return details + "　已损坏：" + FailureText(header.damage_facts);
    case archive::SlotState::Picture:
      break;
  }
  // Only a slot holding a picture reaches here and shows size and offset.
  return details + "　尺寸 " + std::to_string(header.width) + "×" + std::to_string(header.height) +
         "　偏移 (" + Signed(header.x) + ", " + Signed(header.y) + ")";
}

std::string BlockDetails(int archive_number, std::int64_t frame, std::int64_t block_first,
                         std::int64_t block_end) {
  // frame counts from 0 and is shown from 1; block_end is one past the block's last picture, so
  // 720 and 1440 show as "720–1439".
  return "Mon" + std::to_string(archive_number) + " 第 " + std::to_string(frame + 1) +
         " 帧，本外观图片 " + std::to_string(block_first) + "–" + std::to_string(block_end - 1);
}

std::string CodeCaption(const TableChoice& table) {
  // A table file's name says what it is; a built-in one is called "720 表", "经典表".
  if (table.file) return std::string(kCodeCaption) + "（" + table.name + "）";
  const std::string name = TableDisplayName(table.name);
  // A name ending in an ASCII byte gets a space before the table word, so "720" gives "720 表" but
  // "经典" gives "经典表". Every byte of a multi-byte UTF-8 character is 0x80 or above, so the last
  // byte alone settles it.
  const bool latin = !name.empty() && static_cast<unsigned char>(name.back()) < 0x80;
  return std::string(kCodeCaption) + "（" + name + (latin ? " 表）" : "表）");
}

std::string SlotCount(std::int64_t slots, const std::optional<SlotCensus>& census) {
  if (!census) return std::to_string(slots) + " 个位置";
  return std::to_string(census->pictures) + " 张图片 / " + std::to_string(slots) + " 个位置";
}

std::string GoToProblemText(GoToProblem problem) {
  switch (problem) {
    case GoToProblem::Empty:
      return "请输入图片序号，或 # 加外观代码";
    case GoToProblem::NotANumber:
      return "只能输入数字，代码前加 #，例如 123 或 #176";
    case GoToProblem::TooLarge:
      return "序号太大";
    case GoToProblem::CodeOutOfRange:
      return "外观代码应在 0 到 999 之间";
    case GoToProblem::CodeWithoutBlock:
      return "当前代码表中此代码没有对应的图片";
    case GoToProblem::NoArchive:
      return "请先打开一个图库";
    case GoToProblem::ArchiveNotFound:
      return "此代码所在的图库不在当前文件夹中，或无法读取";
    case GoToProblem::IndexOutOfRange:
      return "序号超出了图库的范围";
    case GoToProblem::CodeBeyondArchive:
      return "此代码的图片超出了图库的范围";
  }
  return "";
}

std::string GoToProblemText(const GoToFailure& failure) {
  const std::string archive = "Mon" + std::to_string(failure.archive);
  if (failure.problem == GoToProblem::CodeBeyondArchive && failure.code) {
    return "代码 " + std::to_string(*failure.code) + " 需要 " + archive + " 的第 " +
           std::to_string(failure.index) + " 张，该图库只有 " + std::to_string(failure.slot_count) +
           " 个位置";
  }
  // Archive 0 names no archive, so the range sentence falls back to the plain text.
  if (failure.problem == GoToProblem::IndexOutOfRange && failure.archive != 0) {
    // The last valid index is slot_count − 1: 2400 slots give "0 到 2399".
    return "序号 " + std::to_string(failure.index) + " 超出了范围：" + archive + " 只有 " +
           std::to_string(failure.slot_count) + " 个位置（0 到 " +
           std::to_string(failure.slot_count - 1) + "）";
  }
  if (failure.problem == GoToProblem::ArchiveNotFound && failure.code) {
    return "代码 " + std::to_string(*failure.code) + " 需要 " + archive +
           "，该图库不在当前文件夹中，或无法读取";
  }
  return GoToProblemText(failure.problem);
}

std::string TableFileErrorText(const TableFileError& error) {
  const std::string name = PathToUtf8(error.file.filename());
  switch (error.problem) {
    case TableFileProblem::CannotRead:
      return "无法读取代码表 " + name + "：" +
             (error.cause ? SystemErrorText(error.cause) : std::string("无法打开或读取此文件"));
    case TableFileProblem::TooLarge:
      return "无法读取代码表 " + name + "：文件大于 " + std::to_string(error.largest) +
             " 字节，不是代码表";
    case TableFileProblem::Mistake:
      break;
  }
  return "代码表 " + name + " 第 " + std::to_string(error.line) + " 行第 " +
         std::to_string(error.column) + " 列：" + TableMistakeText(error.mistake);
}

std::string OpenedText(const std::filesystem::path& chosen, const std::filesystem::path& opened) {
  if (chosen == opened) return PathToUtf8(opened);
  return "所选文件夹中没有怪物图库，已打开其中的 " + PathToUtf8(opened.filename()) + " 文件夹：" +
         PathToUtf8(opened);
}

std::string RememberedTableFailedText(const TableFileError& error, std::string_view in_use) {
  const std::string now = "，现用 " + std::string(in_use) + " 表";
  // A file that is gone gets a short text with its full path; any other failure repeats the whole
  // table-file error. Both end with the table now in use.
  if (error.problem == TableFileProblem::CannotRead &&
      error.cause == std::errc::no_such_file_or_directory) {
    return "上次载入的代码表 " + PathToUtf8(error.file) + " 已不存在" + now;
  }
  return "上次载入的代码表无法使用：" + TableFileErrorText(error) + now;
}

std::string OpenFailedText(std::string_view path_utf8, std::string_view reason) {
  return "无法打开 " + std::string(path_utf8) + "：" + std::string(reason);
}

std::string OpenFailedText(const std::filesystem::path& path, const archive::Failure& failure) {
  // Passing the path as `named` keeps FailureText from naming the file again after "无法打开 <path>：".
  return OpenFailedText(PathToUtf8(path), FailureText(failure, path));
}

}  // namespace pelorin::browser::texts
