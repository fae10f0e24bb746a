// Every text the picture browser shows, in Simplified Chinese, UTF-8. Both window layers take
// their texts from here and convert them at their own boundary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "browser/pictures/archive_census.h"
#include "browser/pictures/archive_list.h"
#include "browser/pictures/go_to.h"
#include "browser/pictures/table_choice.h"

namespace pelorin::browser::texts {

inline constexpr std::string_view kWindowTitle = "Pelorin 图库";
inline constexpr std::string_view kArchivesHeading = "怪物图库";
inline constexpr std::string_view kTableLabel = "代码表：";
inline constexpr std::string_view kLoadTableFromFile = "从文件载入…";
inline constexpr std::string_view kGoToLabel = "转到：";
inline constexpr std::string_view kGoToPlaceholder = "序号，或 # 加代码";
inline constexpr std::string_view kGoToButton = "转到";
inline constexpr std::string_view kOpenFolderButton = "打开文件夹…";
inline constexpr std::string_view kChooseFolderTitle = "选择客户端的 Data 文件夹";
inline constexpr std::string_view kChooseTableTitle = "选择代码表文件";
inline constexpr std::string_view kTableFileKind = "代码表";  // in the file dialog's type list
inline constexpr std::string_view kAllFilesKind = "所有文件";
inline constexpr std::string_view kCodeCaption = "外观代码";
inline constexpr std::string_view kNoCode = "—";
inline constexpr std::string_view kNoCodeReason = "此图片不属于代码表中的任何外观";
inline constexpr std::string_view kCopyButton = "复制代码";
inline constexpr std::string_view kCopiedStatus = "已复制代码 ";
inline constexpr std::string_view kPlayButton = "播放";
inline constexpr std::string_view kStopButton = "停止";
inline constexpr std::string_view kZoomLabel = "缩放：";
inline constexpr std::string_view kEmptySlot = "空";
inline constexpr std::string_view kDamagedSlot = "损坏";
inline constexpr std::string_view kNothingSelected = "点击一张图片，查看它的外观代码";
inline constexpr std::string_view kNoArchives = "此文件夹中没有怪物图库 (MonN)";
inline constexpr std::string_view kProblemTitle = "Pelorin 图库";
inline constexpr std::string_view kUseFilePrefix = "改用 ";
inline constexpr std::string_view kDropHint = "可将 Data 文件夹或图库文件拖到此窗口";
// Where the archives would be while no folder is open.
inline constexpr std::string_view kNoFolderOpen =
    "尚未打开文件夹。请点“打开文件夹…”（Ctrl+O）选择客户端的 Data 文件夹，或把文件夹拖到此窗口";

// "Mon3  WIL 16 位 · 1800 张图片 / 2400 个位置" (the pictures once counted; "· 部分损坏" when
// slots are damaged), or "Mon3  无法读取：<reason>" for one that cannot be read.
std::string ArchiveLine(const ArchiveListEntry& entry);
// The tooltip of a list entry: the file opened, its format, warnings, or the reason it failed.
std::string ArchiveDetails(const ArchiveListEntry& entry);
std::string_view FormatName(archive::Format format);

// "序号 123　尺寸 48×64　偏移 (-12, -50)"; damaged and empty slots say so.
std::string PictureDetails(std::int64_t index, const archive::SlotHeader& header);
// "Mon3 第 46 帧，本外观图片 720–1439" under the code (frames counted from 1).
std::string BlockDetails(int archive_number, std::int64_t frame, std::int64_t block_first,
                         std::int64_t block_end);
// "外观代码（720 表）", "外观代码（经典表）", "外观代码（我的表.txt）" above the code.
std::string CodeCaption(const TableChoice& table);
// "2400 个位置" under the grid, or "1800 张图片 / 2400 个位置" once the pictures are counted.
std::string SlotCount(std::int64_t slots, const std::optional<SlotCensus>& census);
// "Mon3 无法读取：Mon3.wil 不是 WIL 图片文件（…）" after the list's entry was chosen.
std::string ArchiveRefusedText(const ArchiveListEntry& entry);

std::string GoToProblemText(GoToProblem problem);
// "代码 12 需要 Mon2 的第 1440 张，该图库只有 490 个位置", or the problem's own text.
std::string GoToProblemText(const GoToFailure& failure);
// "代码表 my.txt 第 3 行第 7 列：图库号之后应为 “:”，而不是 “0”", or "无法读取代码表 my.txt：…"
// when the file could not be read.
std::string TableFileErrorText(const TableFileError& error);
// The status line after opening: the path opened, or that the Data folder below the chosen one
// was opened.
std::string OpenedText(const std::filesystem::path& chosen, const std::filesystem::path& opened);
// "上次载入的代码表 /x/my.txt 已不存在，现用 720 表" at the start.
std::string RememberedTableFailedText(const TableFileError& error, std::string_view in_use);

// "无法打开 …：…" for a path that is neither a folder nor a readable archive.
std::string OpenFailedText(std::string_view path_utf8, std::string_view reason);
// The same with the archive's own failure; the path is named once.
std::string OpenFailedText(const std::filesystem::path& path, const archive::Failure& failure);

}  // namespace pelorin::browser::texts
