// What the play button shows: the run of consecutive pictures around the selected one, each
// frame drawn at its offsets from one fixed anchor (the sprite's foot point, as the game draws
// it), so that a standing or walking monster stays in place instead of jumping from frame to
// frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "browser/pictures/grid_navigation.h"
#include "browser/state/remembered_state.h"

namespace pelorin::browser {

// The most frames a run plays; an archive without empty slots between its actions would
// otherwise play thousands of pictures (and keep them all decoded).
inline constexpr std::int64_t kLongestRun = 120;

// The consecutive slots holding pictures around `selected`, inside `bounds` (the selection's
// block, or the whole archive for a picture without a code): the run ends before an empty or
// damaged slot, at the bounds, or after `longest` pictures. Empty when `selected` holds no
// picture or lies outside the bounds.
IndexRange PlayRun(std::int64_t selected, IndexRange bounds,
                   const std::function<bool(std::int64_t)>& holds_picture,
                   std::int64_t longest = kLongestRun);

// A frame's size and its drawing offsets from the anchor.
struct FrameBox {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

// The area every frame of a run is drawn on: just large enough for all of them placed at their
// offsets, with the anchor at (anchor_x, anchor_y).
struct Stage {
  int width = 0;
  int height = 0;
  int anchor_x = 0;
  int anchor_y = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Stage&, const Stage&) = default;
};

struct StagePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const StagePoint&, const StagePoint&) = default;
};

// The stage of a run's frames; frames without a size take no room. An empty stage for none.
Stage StageFor(std::span<const FrameBox> frames);
// Where a frame's top-left corner goes on the stage.
StagePoint PlaceOnStage(const Stage& stage, const FrameBox& frame);

// A frame on the run's stage, or on a stage of its own when it does not lie inside that one
// (a run of one, or a frame whose neighbours were read differently).
struct StagedFrame {
  Stage stage;
  StagePoint at;
};
StagedFrame PlaceFrame(const Stage& run_stage, const FrameBox& frame);

// The frame `step` frames from `current` (+1 the next, -1 the previous), wrapping around the
// run's ends; a `current` outside the run starts from the run's first frame.
std::int64_t StepFrame(IndexRange run, std::int64_t current, int step);

// The speeds the user chooses from, in frames a second, and the one chosen at first.
inline constexpr std::array<int, 7> kFramesPerSecond{2, 4, 6, 8, 10, 15, 20};
inline constexpr int kDefaultFramesPerSecond = 8;
// How long each frame stays, in milliseconds (at least one).
int FrameMilliseconds(int frames_per_second);

// The speed chosen in the last run (the default when none, or one the chooser does not have,
// is stored).
int LoadFramesPerSecond(const SettingsStore& store);
void SaveFramesPerSecond(SettingsStore& store, int frames_per_second);

}  // namespace pelorin::browser
