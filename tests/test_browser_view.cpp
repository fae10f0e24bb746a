// The picture pane's viewing rules: which pictures play and where each frame goes, stepping,
// speed, the fit zoom, the remembered background, block starts in the grid, the export file
// that keeps the earlier one, and the texts around them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/code_table.h"
#include "browser/model/file_replace.h"
#include "browser/pictures/code_block.h"
#include "browser/pictures/picture_background.h"
#include "browser/pictures/picture_zoom.h"
#include "browser/pictures/play_run.h"
#include "browser/pictures/table_choice.h"
#include "browser/texts/texts.h"
#include "browser/texts/view_texts.h"
#include "support/map_settings_store.h"

namespace pelorin::browser {
namespace {

struct RunCase {
  const char* name;
  const char* slots;  // P a picture, . an empty slot, x a damaged one
  std::int64_t selected;
  IndexRange bounds;
  std::int64_t longest;
  IndexRange expected;
};

TEST(PlayRun, TheConsecutivePicturesAroundTheSelectionInsideItsBlock) {
  const std::array cases{
      RunCase{"a standing pose between blanks", "PPPP......PPPPPP....", 2, {0, 20}, 120, {0, 4}},
      RunCase{"selected at the run's end", "PPPP......PPPPPP....", 15, {0, 20}, 120, {10, 16}},
      RunCase{"the block's end cuts the run", "PPPPPPPPPPPPPPPPPPPP", 7, {5, 10}, 120, {5, 10}},
      RunCase{"a damaged slot ends it", "PPPxPPPP", 5, {0, 8}, 120, {4, 8}},
      RunCase{"a lone picture", "P.P.P", 2, {0, 5}, 120, {2, 3}},
      RunCase{"the archive's last picture", "..PPP", 4, {0, 5}, 120, {2, 5}},
      RunCase{"an empty slot plays nothing", "PP.PP", 2, {0, 5}, 120, {}},
      RunCase{"outside the bounds plays nothing", "PPPPP", 4, {0, 3}, 120, {}},
      RunCase{"a long run stops at the longest", "PPPPPPPPPPPPPPPPPPPP", 2, {0, 20}, 8, {0, 8}},
      RunCase{"and still holds the selection", "PPPPPPPPPPPPPPPPPPPP", 17, {0, 20}, 8, {10, 18}},
  };
  for (const RunCase& c : cases) {
    const std::string slots = c.slots;
    const auto holds_picture = [&](std::int64_t index) {
      return index >= 0 && index < static_cast<std::int64_t>(slots.size()) &&
             slots[static_cast<std::size_t>(index)] == 'P';
    };
    EXPECT_EQ(PlayRun(c.selected, c.bounds, holds_picture, c.longest), c.expected) << c.name;
  }
}

TEST(PlayStage, EveryFrameKeepsItsOffsetFromOneAnchor) {
  // Two frames of a monster whose feet stay put while its body moves.
  const std::vector<FrameBox> frames{{20, 50, -10, -50}, {24, 46, -12, -48}, {0, 0, 99, 99}};
  const Stage stage = StageFor(frames);
  EXPECT_EQ(stage, (Stage{24, 50, 12, 50}));
  EXPECT_EQ(PlaceOnStage(stage, frames[0]), (StagePoint{2, 0}));
  EXPECT_EQ(PlaceOnStage(stage, frames[1]), (StagePoint{0, 2}));
  // The anchor sits where each frame's offsets say it is, whichever frame is shown.
  for (const FrameBox& frame : {frames[0], frames[1]}) {
    const StagePoint at = PlaceOnStage(stage, frame);
    EXPECT_EQ(at.x - frame.x, stage.anchor_x);
    EXPECT_EQ(at.y - frame.y, stage.anchor_y);
  }
  // Offsets away from the anchor (a picture drawn right of and below it).
  const std::vector<FrameBox> away{{10, 10, 5, 7}, {4, 4, 20, 30}};
  EXPECT_EQ(StageFor(away), (Stage{19, 27, -5, -7}));
  EXPECT_TRUE(StageFor({}).empty());

  // A frame inside the run's stage keeps the run's anchor; one that is not gets its own stage.
  EXPECT_EQ(PlaceFrame(stage, frames[1]).stage, stage);
  EXPECT_EQ(PlaceFrame(stage, frames[1]).at, (StagePoint{0, 2}));
  const StagedFrame outside = PlaceFrame(stage, {30, 10, -40, 0});
  EXPECT_EQ(outside.stage, (Stage{30, 10, 40, 0}));
  EXPECT_EQ(outside.at, (StagePoint{0, 0}));
  EXPECT_EQ(PlaceFrame({}, frames[0]).stage, (Stage{20, 50, 10, 50}));
}

TEST(PlayStep, StepsWrapAroundTheRun) {
  const IndexRange run{10, 14};
  EXPECT_EQ(StepFrame(run, 10, 1), 11);
  EXPECT_EQ(StepFrame(run, 13, 1), 10);
  EXPECT_EQ(StepFrame(run, 10, -1), 13);
  EXPECT_EQ(StepFrame(run, 12, -1), 11);
  EXPECT_EQ(StepFrame(run, 3, 1), 10);
  EXPECT_EQ(StepFrame({}, 3, 1), 3);
  EXPECT_EQ(FrameMilliseconds(8), 125);
  EXPECT_EQ(FrameMilliseconds(kDefaultFramesPerSecond), 1000 / kDefaultFramesPerSecond);
  EXPECT_EQ(FrameMilliseconds(0), 1000);
}

TEST(PictureZoom, FitUsesWholeZoomsUpToTheLargestAndShrinksWhatIsTooLarge) {
  struct Case {
    int content_width, content_height, area_width, area_height;
    double expected;
  };
  const std::array cases{
      Case{50, 80, 300, 300, 3},      // 3.75 times: whole pixels, so 3
      Case{10, 10, 300, 300, 4},      // never above the largest zoom
      Case{300, 300, 300, 300, 1},    // exactly fits
      Case{600, 300, 300, 300, 0.5},  // too wide: shrunk
      Case{0, 0, 300, 300, 1},        // nothing to show
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FitScale(c.content_width, c.content_height, c.area_width, c.area_height),
                     c.expected)
        << c.content_width << "x" << c.content_height;
  }
  EXPECT_DOUBLE_EQ(ZoomScale(2, 600, 300, 300, 300), 2);
  EXPECT_DOUBLE_EQ(ZoomScale(kFitZoom, 600, 300, 300, 300), 0.5);
}

using testing::MapStore;

TEST(PictureBackgroundChoice, IsRememberedAndFallsBackToTheCheckerboard) {
  MapStore store;
  EXPECT_EQ(LoadPictureBackground(store), PictureBackground::Checkerboard);
  for (PictureBackground background : kPictureBackgrounds) {
    SavePictureBackground(store, background);
    EXPECT_EQ(LoadPictureBackground(store), background);
  }
  store.values.begin()->second = "purple";
  EXPECT_EQ(LoadPictureBackground(store), PictureBackground::Checkerboard);
  EXPECT_EQ(BackgroundColour(PictureBackground::Black), 0x000000u);
  EXPECT_EQ(BackgroundColour(PictureBackground::White), 0xFFFFFFu);
}

TEST(ZoomAndSpeedChoices, AreRememberedAndFallBackToTheirDefaults) {
  MapStore store;
  EXPECT_EQ(LoadPictureZoom(store), 1);
  EXPECT_EQ(LoadFramesPerSecond(store), kDefaultFramesPerSecond);
  for (int zoom = kFitZoom; zoom <= kLargestZoom; ++zoom) {
    SavePictureZoom(store, zoom);
    EXPECT_EQ(LoadPictureZoom(store), zoom);
  }
  for (const int speed : kFramesPerSecond) {
    SaveFramesPerSecond(store, speed);
    EXPECT_EQ(LoadFramesPerSecond(store), speed);
  }
  // Values the choosers do not have are neither stored nor taken back.
  SavePictureZoom(store, 9);
  SaveFramesPerSecond(store, 7);
  EXPECT_EQ(LoadPictureZoom(store), kLargestZoom);
  EXPECT_EQ(LoadFramesPerSecond(store), kFramesPerSecond.back());
  for (auto& [key, value] : store.values) value = "12";
  EXPECT_EQ(LoadPictureZoom(store), 1);
  EXPECT_EQ(LoadFramesPerSecond(store), kDefaultFramesPerSecond);
}

TEST(BlockStarts, TheGridMarksTheFirstPictureOfEveryBlock) {
  const archive::CodeTable table = archive::CodeTable::Parse("3: 0 100 100 250\n");
  struct Case {
    std::int64_t picture;
    std::optional<int> code;
  };
  // Slots 1 and 2 share picture 100: the mark names the code the picture is shown with.
  const std::array cases{
      Case{0, 20},   Case{1, std::nullopt},   Case{99, std::nullopt}, Case{100, 22},
      Case{250, 23}, Case{251, std::nullopt}, Case{400, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(CodeStartingAt(table, 3, c.picture, 300), c.code) << c.picture;
  }
  // Under the 720 table most cells lie inside a block; only every 720th starts one.
  const TableChoice standard = DefaultTableChoice();
  EXPECT_EQ(CodeStartingAt(standard.table, 18, 4320, 8000), std::optional<int>(176));
  EXPECT_EQ(CodeStartingAt(standard.table, 18, 4321, 8000), std::nullopt);
  EXPECT_EQ(CodeStartingAt(standard.table, 18, 0, 8000), std::optional<int>(170));
}

TEST(ExportFile, AnEarlierFileIsKeptAsItsBackup) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "export-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "Mon18_4320.png";
  EXPECT_EQ(BackupPathFor(file), dir / "Mon18_4320.bak.png");

  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<std::uint8_t> first{'o', 'n', 'e'}, second{'t', 'w', 'o'};
  EXPECT_EQ(ReplaceFileKeepingBackup(file, first), std::nullopt);
  EXPECT_EQ(read(file), "one");
  EXPECT_FALSE(std::filesystem::exists(BackupPathFor(file)));
  EXPECT_EQ(ReplaceFileKeepingBackup(file, second), std::nullopt);
  EXPECT_EQ(read(file), "two");
  EXPECT_EQ(read(BackupPathFor(file)), "one");

  // A folder that is not there: the problem names the file, nothing is left behind.
  const std::filesystem::path nowhere = dir / "missing" / "a.png";
  const std::optional<std::string> problem = ReplaceFileKeepingBackup(nowhere, first);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("a.png"), std::string::npos);
  EXPECT_EQ(problem->rfind("无法写入 ", 0), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
  std::filesystem::remove_all(dir);
}

TEST(ViewTexts, WordsAUserReads) {
  EXPECT_EQ(texts::WindowTitle("Mon18"), "Mon18 — Pelorin 图库");
  EXPECT_EQ(texts::WindowTitle(std::nullopt), "Pelorin 图库");

  TableChoice file_table{"我的表.txt", std::filesystem::path("/t/我的表.txt"), {}};
  EXPECT_EQ(texts::CodeCaption(file_table), "外观代码（我的表.txt）");
  EXPECT_EQ(texts::CodeCaption(*BuiltinTableChoice("720")), "外观代码（720 表）");
  EXPECT_EQ(texts::CodeCaption(*BuiltinTableChoice("classic")), "外观代码（经典表）");
  for (const std::string& name : BuiltinTableChoices()) {
    EXPECT_FALSE(texts::TableExplanation(name).empty()) << name;
  }
  EXPECT_EQ(texts::TableDisplayName("classic"), "经典");
  EXPECT_EQ(texts::TableDisplayName("1000"), "1000");

  // Frames are counted from 1, as a user counts them.
  EXPECT_EQ(texts::BlockDetails(18, 0, 4320, 5040), "Mon18 第 1 帧，本外观图片 4320–5039");
  EXPECT_EQ(texts::RunFrameText(12, {10, 18}), "动画第 3/8 帧");
  EXPECT_EQ(texts::BlockStartMark(176), "外观 176");
  EXPECT_EQ(texts::ExportFileName("Mon18", 4320), "Mon18_4320.png");
  EXPECT_EQ(texts::ExportFileName("monsters.wzl", 7), "monsters_7.png");
}

}  // namespace
}  // namespace pelorin::browser
