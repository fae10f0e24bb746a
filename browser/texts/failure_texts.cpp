/*
 * Turns archive failures, system errors and table-text mistakes into Chinese sentences.
 * FailureText decides whether the failing file's name goes in front. Reason then picks a sentence
 * by failure kind and fills it from the failure's numbers, role, extension and other file.
 * SystemErrorText and TableMistakeText serve both Reason and outside callers.
 */
#include "browser/texts/failure_texts.h"

#include "archive/archive.h"
#include "archive/path_text.h"
#include "browser/state/path_text.h"

namespace pelorin::browser::texts {
namespace {

using archive::Failure;
using archive::FailureKind;

// The kind of file a failure expected; None, and any value no case lists, fall through to the
// generic archive-file word.
std::string RoleText(archive::FileRole role) {
  switch (role) {
    case archive::FileRole::WilPictures:
      return "WIL 图片文件";
    case archive::FileRole::WixIndex:
      return "WIX 索引文件";
    case archive::FileRole::WzlPictures:
      return "WZL 图片文件";
    case archive::FileRole::WzxIndex:
      return "WZX 索引文件";
    case archive::FileRole::Wis:
      return "WIS 文件";
    case archive::FileRole::None:
      break;
  }
  return "图库文件";
}

// Takes the number as stored in Failure::numbers; -1, and any value matching no listed Generation,
// end in the unknown-version word.
std::string GenerationText(std::int64_t generation) {
  switch (static_cast<archive::Generation>(generation)) {
    case archive::Generation::Old:
      return "旧版";
    case archive::Generation::New:
      return "新版";
    case archive::Generation::NewDesign:
      return "新设计版";
    case archive::Generation::NotApplicable:
      break;
  }
  return "未知版本";
}

// "8 位（256 色）"
std::string PixelsText(const Failure& f) {
  // With fewer than two numbers the piece is empty, and the sentences using it go on without a
  // pixel description.
  if (f.numbers.size() < 2) return "";
  return std::to_string(f.numbers[0]) + " 位（" + std::to_string(f.numbers[1]) + " 色）";
}

// The sentence without the file it is about; `subject_named` when the sentence around it names
// the file, so that "cannot open" needs no verb of its own.
std::string Reason(const Failure& f, bool subject_named) {
  // n(i) gives the i-th fact as text, or "?" when the failure carries fewer numbers, so a failure
  // with missing facts still yields a sentence.
  const auto n = [&f](std::size_t at) {
    return at < f.numbers.size() ? std::to_string(f.numbers[at]) : std::string("?");
  };
  const std::string not_a = "不是 " + RoleText(f.role);
  switch (f.kind) {
    case FailureKind::None:
      return "原因不明";
    case FailureKind::CannotOpen:
      // When the message around it names the file, the system reason alone follows. For example,
      // OpenFailedText gives "无法打开 <path>：<reason>" without "cannot open" twice.
      return subject_named ? SystemErrorText(f.cause)
                           : "无法打开（" + SystemErrorText(f.cause) + "）";
    case FailureKind::NotRegularFile:
      return "不是普通文件";
    case FailureKind::CannotListFolder:
      return "无法列出文件夹内容（" + SystemErrorText(f.cause) + "）";
    case FailureKind::PictureFileMissing:
      return "缺少图片文件 " + f.other_file;
    case FailureKind::UnsupportedFormat:
      return "不支持 ." + f.extension + " 图库";
    case FailureKind::NotAnArchive:
      return "不是图库文件（应为 .wil、.wix、.wzl、.wzx 或 .wis）";
    case FailureKind::TooShortForHeader:
      return not_a + "（只有 " + n(0) + " 字节，文件头就要 " + n(1) + " 字节）";
    case FailureKind::NoTitle:
      return not_a + "（前 44 字节中没有以零字节结尾的标题）";
    case FailureKind::NoWisSignature:
      return not_a + "（512 字节的文件头不以 “WISA” 开头）";
    case FailureKind::NoRecordWhereIndexPoints:
      return not_a + "（" + f.other_file + " 所指之处没有 " + PixelsText(f) + "的图片记录）";
    case FailureKind::NoRecordAfterPalette:
      return not_a + "（文件头和调色板之后没有 " + PixelsText(f) + "的图片记录，也没有索引文件）";
    case FailureKind::IndexPointsOutside:
      return not_a + "（其中 " + n(0) + " 个偏移都不在 " + f.other_file + " 之内）";
    case FailureKind::OffsetOutsideFile:
      return "偏移超出文件（偏移 " + n(0) + "，文件大小 " + n(1) + "）";
    case FailureKind::OffsetInsideHeader:
      return "偏移位于文件头内（偏移 " + n(0) + "）";
    case FailureKind::TruncatedAtEnd:
      return "数据不完整（图片需要 " + n(0) + " 字节，文件只剩 " + n(1) + " 字节）";
    case FailureKind::TruncatedBeforeNext:
      return "数据不完整（图片需要 " + n(0) + " 字节，下一张图片之前只有 " + n(1) + " 字节）";
    case FailureKind::RunLengthEndsEarly:
      return "数据不完整（游程编码数据提前结束）";
    case FailureKind::AbsurdSize:
      return "尺寸不合理（" + n(0) + "×" + n(1) + "）";
    case FailureKind::AbsurdDataLength:
      return "数据长度不合理（" + n(0) + "）";
    case FailureKind::UnknownPixelFormat:
      return "未知的像素格式 " + n(0);
    case FailureKind::Unreadable:
      return "无法读取数据";
    case FailureKind::CorruptDeflate:
    case FailureKind::CorruptZlib:
      return "压缩数据已损坏";
    case FailureKind::DeflateEndsEarly:
      return "压缩数据已损坏（解压 " + n(0) + " 字节后中断）";
    case FailureKind::ZlibEndsEarly:
      return "压缩数据已损坏（解压 " + n(0) + " 字节后中断，图片需要 " + n(1) + " 字节）";
    case FailureKind::ZlibWrongSize:
      return "压缩数据已损坏（解出 " + n(0) + " 字节，图片需要 " + n(1) + " 字节）";
    case FailureKind::DeflatedWrongSize:
    case FailureKind::StoredWrongSize:
      // The two kinds share one sentence and differ only in its opening; n(1) and n(2) are the
      // sizes needed at 2 and 4 bytes per pixel.
      return std::string(f.kind == FailureKind::DeflatedWrongSize ? "压缩数据已损坏（解出 "
                                                                  : "数据不完整（只有 ") +
             n(0) + " 字节，图片需要 " + n(1) + " 字节（每像素 2 字节）或 " + n(2) +
             " 字节（每像素 4 字节））";
    case FailureKind::MissingFromIndex:
    case FailureKind::IndexCountMismatch:
      return "数量不符：索引声明 " + n(0) + " 张图片，实际只有 " + n(1) + " 项";
    case FailureKind::FileCountMismatch:
      return "数量不符：图片文件声明 " + n(0) + " 张图片，索引声明 " + n(1) + " 张";
    case FailureKind::GenerationMismatch:
      // A missing first or second number is passed as -1 and so reads as the unknown version.
      return "版本不符：文件头标明" + GenerationText(f.numbers.empty() ? -1 : f.numbers[0]) +
             "，图片记录却符合" + GenerationText(f.numbers.size() < 2 ? -1 : f.numbers[1]) +
             "的布局";
    case FailureKind::NoPalette:
      return "没有调色板，改用标准调色板";
    case FailureKind::IndexMissing:
      return "缺少索引文件：逐条读取图片记录，找到 " + n(0) + " 张图片";
    case FailureKind::WisTableMismatch:
      return "条目表不符：最后一张图片结束于 " + n(0) + "，条目表却开始于 " + n(1);
  }
  // Reached for a kind value that no case above handles.
  return "原因不明";
}

// Character quotes the character met between Chinese quotation marks; Nothing and unlisted values
// give an empty text.
std::string FoundText(const archive::TableMistake& m) {
  switch (m.found) {
    case archive::TableFound::EndOfLine:
      return "行尾";
    case archive::TableFound::NonAscii:
      return "非 ASCII 字符（只有注释中可以有）";
    case archive::TableFound::ControlCharacter:
      return "控制字符";
    case archive::TableFound::Character:
      return std::string("“") + m.character + "”";
    case archive::TableFound::Nothing:
      break;
  }
  return "";
}

}  // namespace

// There are three forms. With no file, only the reason. With the file equal to `named`, the reason
// with its subject already given. Otherwise the file's last name, then the reason:
// "D:/Data/Mon5.wil" gives "Mon5.wil 不是 WIL 图片文件（…）".
std::string FailureText(const Failure& failure, const std::filesystem::path& named) {
  if (failure.file.empty()) return Reason(failure, false);
  // Compared as paths, so that "/d/Mon5.wil" and "\d\Mon5.wil" are one file on Windows.
  if (!named.empty() && PathFromUtf8(failure.file) == named) return Reason(failure, true);
  const std::string name = archive::PathText(std::filesystem::path(failure.file).filename());
  return name + " " + Reason(failure, false);
}

// Causes are compared with portable errc conditions, so each platform's code for the same
// condition gets the same text. Anything else shows its raw value, such as "系统错误 5".
std::string SystemErrorText(const std::error_code& cause) {
  if (cause == std::errc::no_such_file_or_directory) return "文件或文件夹不存在";
  if (cause == std::errc::permission_denied || cause == std::errc::operation_not_permitted) {
    return "没有访问权限";
  }
  if (cause == std::errc::device_or_resource_busy) return "正被其他程序占用";
  if (cause == std::errc::not_a_directory) return "路径中有一项不是文件夹";
  if (cause == std::errc::is_a_directory) return "这是一个文件夹";
  if (cause == std::errc::filename_too_long) return "路径太长";
  if (cause == std::errc::too_many_files_open) return "打开的文件太多";
  if (cause == std::errc::io_error) return "读取出错";
  // Checked after the named conditions: an error_code of value 0 means the failure carried no
  // cause.
  if (!cause) return "原因不明";
  return "系统错误 " + std::to_string(cause.value());
}

std::string TableMistakeText(const archive::TableMistake& m) {
  using archive::TableMistakeKind;
  // The found-instead tail that the "expected" sentences append.
  const std::string not_found = "，而不是" + FoundText(m);
  switch (m.kind) {
    case TableMistakeKind::Utf16:
      return "应为 UTF-8 或 GBK 文本（此文件是 UTF-16）";
    case TableMistakeKind::ArchiveExpected:
      return "应为 1 到 100 的图库号或 “*”" + not_found;
    case TableMistakeKind::ArchiveOutOfRange:
      // Unlike ArchiveExpected, no found-instead tail: the text only restates the range allowed.
      return "应为 1 到 100 的图库号或 “*”";
    case TableMistakeKind::ArchiveListedTwice:
      // Number 0 stands for the "*" entry and any other number for an archive; earlier_line is
      // where it was first listed.
      return (m.number == 0 ? std::string("“*”") : "图库 " + std::to_string(m.number)) +
             " 已在第 " + std::to_string(m.earlier_line) + " 行列出";
    case TableMistakeKind::ColonExpected:
      return "图库号之后应为 “:”" + not_found;
    case TableMistakeKind::FirstPictureExpected:
      return "应为代码块的第一张图片序号、“-” 或行尾" + not_found;
    case TableMistakeKind::PictureTooLarge:
      return "图片序号不能超过 2147483647";
    case TableMistakeKind::BlankExpected:
      return "数值之后应为空格" + not_found;
    case TableMistakeKind::AfterLastExpected:
      return "第十一个值应为最后一个代码块之后的第一张图片序号，或是行尾";
    case TableMistakeKind::AfterLastNotAbove:
      return "最后一个代码块之后的第一张图片序号应大于本行的每个第一张图片序号（" +
             std::to_string(m.number) + "）";
    case TableMistakeKind::EndExpected:
      return "十一个数值之后应是行尾";
  }
  return "";
}

}  // namespace pelorin::browser::texts
