/*
 * Small view texts: the window title, built-in table names and explanations, background and speed
 * labels, animation frame counts, export file names, and the export, copy and write messages.
 */
#include "browser/texts/view_texts.h"

namespace pelorin::browser::texts {

std::string WindowTitle(std::optional<std::string_view> archive_name) {
  const std::string program = "Pelorin 图库";
  // With no archive, or an empty name, the title is the program name alone.
  if (!archive_name || archive_name->empty()) return program;
  return std::string(*archive_name) + " — " + program;
}

std::string TableDisplayName(std::string_view builtin_name) {
  // Only "classic" gets a Chinese name; "720", "1000" and any other name show as given, which
  // decides the spacing CodeCaption uses.
  if (builtin_name == "classic") return "经典";
  return std::string(builtin_name);
}

std::string TableExplanation(std::string_view builtin_name) {
  const std::string archives =
      "外观代码 176 在 Mon18（代码除以 10 取整后加 1），是该图库的第 7 个外观";
  if (builtin_name == "720") {
    return "720 表：每个外观 720 张图片，第 n 个外观从第 (n−1)×720 张开始。" + archives +
           "，从第 4320 张开始。Pelorin 计算器用的就是这个规则。";
  }
  if (builtin_name == "1000") {
    return "1000 表：每个外观 1000 张图片，第 n 个外观从第 (n−1)×1000 张开始。" + archives +
           "，从第 6000 张开始。较新的客户端用这个规则。";
  }
  if (builtin_name == "classic") {
    return "经典表：许多老客户端用的对照表，各图库的外观长短不一（例如 Mon1 每个外观 280 张，"
           "Mon18 每个 350 张）。";
  }
  // Any other name gets an empty explanation.
  return {};
}

std::string_view BackgroundName(PictureBackground background) {
  switch (background) {
    case PictureBackground::Checkerboard:
      return "棋盘格";
    case PictureBackground::Black:
      return "黑色（同游戏）";
    case PictureBackground::White:
      return "白色";
  }
  return "";
}

std::string SpeedText(int frames_per_second) {
  return std::to_string(frames_per_second) + " 帧/秒";
}

std::string BlockStartMark(int code) { return "外观 " + std::to_string(code); }

std::string RunFrameText(std::int64_t frame, IndexRange run) {
  // The position within the run, counted from 1: frame 105 of a 12-frame run starting at 100 gives
  // "动画第 6/12 帧".
  return "动画第 " + std::to_string(frame - run.first + 1) + "/" + std::to_string(run.size()) +
         " 帧";
}

std::string ExportFileName(std::string_view archive_name, std::int64_t index) {
  std::string stem(archive_name);
  // dot > 0 keeps a name like ".x" whole; "Mon3.wil" with index 12 gives "Mon3_12.png".
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
    stem.resize(dot);
  }
  if (stem.empty()) stem = "picture";
  return stem + "_" + std::to_string(index) + ".png";
}

std::string ExportedText(std::string_view path_utf8) { return "已导出 " + std::string(path_utf8); }

std::string PictureCopiedText(std::int64_t index) {
  return "已复制图片（序号 " + std::to_string(index) + "）";
}

std::string WriteFailedText(std::string_view path_utf8, std::string_view reason) {
  return "无法写入 " + std::string(path_utf8) + "：" + std::string(reason);
}

}  // namespace pelorin::browser::texts
