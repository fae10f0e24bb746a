/*
 * Stores RememberedState in a SettingsStore as flat string keys, reads it back, and picks the path
 * to start with. Paths are kept as UTF-8 text, numbers as decimal text, and the maximised flag as
 * "1" or "0". Loading skips values that are missing, empty or unparsable, and keeps a placement
 * only when all four numbers parse and its size is positive.
 */
#include "browser/state/remembered_state.h"

#include <charconv>
#include <system_error>

#include "browser/state/path_text.h"

namespace pelorin::browser {
namespace {

constexpr std::string_view kLastFolder = "last_folder";
constexpr std::string_view kTable = "table";
constexpr std::string_view kTableFile = "table_file";
constexpr std::string_view kX = "window/x";
constexpr std::string_view kY = "window/y";
constexpr std::string_view kWidth = "window/width";
constexpr std::string_view kHeight = "window/height";
constexpr std::string_view kMaximized = "window/maximized";

// Only text that is a whole decimal int counts: "12px", " 12", "+12" or a number past int's range
// give nothing.
std::optional<int> ReadInt(const SettingsStore& store, std::string_view key) {
  const std::optional<std::string> text = store.Read(key);
  if (!text || text->empty()) return std::nullopt;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

RememberedState LoadRememberedState(const SettingsStore& store) {
  RememberedState state;
  if (std::optional<std::string> folder = store.Read(kLastFolder); folder && !folder->empty()) {
    state.last_folder = PathFromUtf8(*folder);
  }
  if (std::optional<std::string> table = store.Read(kTable); table && !table->empty()) {
    state.table = *table;
  }
  if (std::optional<std::string> file = store.Read(kTableFile); file && !file->empty()) {
    state.table_file = PathFromUtf8(*file);
  }
  const auto x = ReadInt(store, kX), y = ReadInt(store, kY);
  const auto width = ReadInt(store, kWidth), height = ReadInt(store, kHeight);
  if (x && y && width && height && *width > 0 && *height > 0) {
    // A maximised value other than exactly 1, or none at all, reads as not maximised.
    state.placement = WindowPlacement{*x, *y, *width, *height, ReadInt(store, kMaximized) == 1};
  }
  return state;
}

void SaveRememberedState(SettingsStore& store, const RememberedState& state) {
  if (state.last_folder) store.Write(kLastFolder, PathToUtf8(*state.last_folder));
  if (state.table) store.Write(kTable, *state.table);
  if (state.table_file) {
    store.Write(kTableFile, PathToUtf8(*state.table_file));
  } else if (state.table) {
    store.Write(kTableFile, "");
  }
  if (const auto& placement = state.placement) {
    store.Write(kX, std::to_string(placement->x));
    store.Write(kY, std::to_string(placement->y));
    store.Write(kWidth, std::to_string(placement->width));
    store.Write(kHeight, std::to_string(placement->height));
    store.Write(kMaximized, placement->maximized ? "1" : "0");
  }
}

std::optional<std::filesystem::path> StartPath(
    const std::optional<std::filesystem::path>& command_line, const RememberedState& remembered) {
  if (command_line) return command_line;
  std::error_code error;
  // With the error_code form, a folder that cannot be checked counts as missing instead of
  // throwing.
  if (remembered.last_folder && std::filesystem::exists(*remembered.last_folder, error)) {
    return remembered.last_folder;
  }
  return std::nullopt;
}

}  // namespace pelorin::browser
