/*
 * PlayRun finds the frames to play, StageFor sizes one area for all their boxes, PlaceFrame puts
 * each frame on that area (or on a stage of its own when it does not fit), and StepFrame walks the
 * run in a loop. The speed is remembered under one settings key.
 */
#include "browser/pictures/play_run.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace pelorin::browser {
namespace {

constexpr std::string_view kSpeedKey = "picture/speed";

}  // namespace

IndexRange PlayRun(std::int64_t selected, IndexRange bounds,
                   const std::function<bool(std::int64_t)>& holds_picture, std::int64_t longest) {
  if (!bounds.Contains(selected) || longest < 1 || !holds_picture(selected)) return {};
  // Back to the run's start, but never so far that the selection would fall off its end.
  std::int64_t first = selected;
  // When `longest` cuts the run short, the walk back still goes as far as it may: with longest 3
  // and pictures all around 10, first stops at 8 and the run is [8, 11), with the selection last.
  while (first > bounds.first && selected - (first - 1) < longest && holds_picture(first - 1)) {
    --first;
  }
  std::int64_t end = selected + 1;
  while (end < bounds.end && end - first < longest && holds_picture(end)) ++end;
  return {first, end};
}

Stage StageFor(std::span<const FrameBox> frames) {
  int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
  int right = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::min();
  for (const FrameBox& frame : frames) {
    if (frame.width <= 0 || frame.height <= 0) continue;
    left = std::min(left, frame.x);
    top = std::min(top, frame.y);
    right = std::max(right, frame.x + frame.width);
    bottom = std::max(bottom, frame.y + frame.height);
  }
  // With no sized frames, left stays at the int maximum and right at the int minimum, and this
  // check catches that case.
  if (right <= left || bottom <= top) return {};
  // Example: boxes 10x20 at (-5, -20) and 12x18 at (-6, -18) span x from -6 to 6 and y from -20 to
  // 0, giving a 12 by 20 stage with its anchor at (6, 20).
  return {right - left, bottom - top, -left, -top};
}

StagePoint PlaceOnStage(const Stage& stage, const FrameBox& frame) {
  return {stage.anchor_x + frame.x, stage.anchor_y + frame.y};
}

StagedFrame PlaceFrame(const Stage& run_stage, const FrameBox& frame) {
  const StagePoint at = PlaceOnStage(run_stage, frame);
  if (!run_stage.empty() && at.x >= 0 && at.y >= 0 && at.x + frame.width <= run_stage.width &&
      at.y + frame.height <= run_stage.height) {
    return {run_stage, at};
  }
  const Stage own = StageFor(std::span<const FrameBox>(&frame, 1));
  return {own, PlaceOnStage(own, frame)};
}

std::int64_t StepFrame(IndexRange run, std::int64_t current, int step) {
  if (run.empty()) return current;
  if (!run.Contains(current)) return run.first;
  const std::int64_t size = run.size();
  // The second modulo lifts the negative remainder that C++ gives: in [8, 11), step -1 from 8
  // gives (-1 % 3 + 3) % 3 = 2, which is frame 10.
  const std::int64_t moved = ((current - run.first + step) % size + size) % size;
  return run.first + moved;
}

int FrameMilliseconds(int frames_per_second) {
  // This uses integer division, so 15 frames a second gives 66 ms; a speed of 0 or less counts as
  // 1.
  return std::max(1, 1000 / std::max(1, frames_per_second));
}

int LoadFramesPerSecond(const SettingsStore& store) {
  const std::optional<std::string> stored = store.Read(kSpeedKey);
  for (const int frames_per_second : kFramesPerSecond) {
    if (stored == std::to_string(frames_per_second)) return frames_per_second;
  }
  return kDefaultFramesPerSecond;
}

void SaveFramesPerSecond(SettingsStore& store, int frames_per_second) {
  if (std::find(kFramesPerSecond.begin(), kFramesPerSecond.end(), frames_per_second) !=
      kFramesPerSecond.end()) {
    store.Write(kSpeedKey, std::to_string(frames_per_second));
  }
}

}  // namespace pelorin::browser
