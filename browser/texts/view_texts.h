// The texts of the picture pane's viewing tools (play, zoom, background, export, copy), the
// window title, the table chooser's names and explanations and the grid's block marks, in
// Simplified Chinese, UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "browser/pictures/grid_navigation.h"
#include "browser/pictures/picture_background.h"

namespace pelorin::browser::texts {

inline constexpr std::string_view kOpenArchiveFileButton = "打开图库文件…";
inline constexpr std::string_view kChooseArchiveFileTitle = "选择一个图库文件";
inline constexpr std::string_view kArchiveFileKind = "图库文件";
inline constexpr std::string_view kExportPng = "导出 PNG…";
inline constexpr std::string_view kCopyPicture = "复制图片";
inline constexpr std::string_view kExportTitle = "导出图片为 PNG";
inline constexpr std::string_view kPngFileKind = "PNG 图片";
inline constexpr std::string_view kBackgroundLabel = "背景：";
inline constexpr std::string_view kFitZoom = "适应窗口";
inline constexpr std::string_view kSpeedLabel = "速度：";
inline constexpr std::string_view kPreviousFrame = "上一帧";
inline constexpr std::string_view kNextFrame = "下一帧";
inline constexpr std::string_view kCannotCreateFile = "无法创建文件";
inline constexpr std::string_view kDiskWriteFailed = "写入没有完成（磁盘可能已满）";
inline constexpr std::string_view kBackupFailed = "无法为原有文件做备份，原文件未改动";
inline constexpr std::string_view kCannotReplaceFile = "无法替换原有文件，原文件未改动";
inline constexpr std::string_view kCannotCopyPicture = "无法把图片放到剪贴板";
inline constexpr std::string_view kCannotEncodePng = "无法生成 PNG 图片";

// "Mon18 — Pelorin 图库", or the program's name alone with no archive shown.
std::string WindowTitle(std::optional<std::string_view> archive_name);

// The name the table chooser shows for a built-in table ("classic" is "经典").
std::string TableDisplayName(std::string_view builtin_name);
// What a built-in table does, for the chooser's tooltip.
std::string TableExplanation(std::string_view builtin_name);

std::string_view BackgroundName(PictureBackground background);
// "8 帧/秒"
std::string SpeedText(int frames_per_second);

// The mark at a block's first picture in the grid: "外观 176".
std::string BlockStartMark(int code);

// The frame shown while playing: "动画第 3/8 帧", counted from 1 within the run.
std::string RunFrameText(std::int64_t frame, IndexRange run);

// "Mon18_4320.png", the name offered when exporting picture 4320 of Mon18; an archive without
// a number gives its own name.
std::string ExportFileName(std::string_view archive_name, std::int64_t index);
// "已导出 …", "已复制图片（序号 4320）".
std::string ExportedText(std::string_view path_utf8);
std::string PictureCopiedText(std::int64_t index);
// "无法写入 …：…"
std::string WriteFailedText(std::string_view path_utf8, std::string_view reason);

}  // namespace pelorin::browser::texts
