#include <gtest/gtest.h>

#include "app/geometry.h"

namespace pelorin {
namespace {

TEST(WindowPlacement, TheClassicFrameLeavesTheClientAreaOfTheWindowsProgram) {
  EXPECT_EQ(ClientSize({451, 410}, kClassicDialogFrame), (Size{445, 385}));
  EXPECT_EQ(ClientSize({451, 410}, {0, 0, 0, 0}), (Size{451, 410}));
  // The lowest control ends at 360, so the band under it is the same 25 pixels on both programs.
  EXPECT_EQ(ClientSize({451, 410}, kClassicDialogFrame).height - (232 + 128), 25);
}

TEST(WindowPlacement, CentresTheOuterRectangleOnTheFullScreen) {
  struct Case {
    Size screen;
    Point origin;
  };
  const Case cases[] = {
      {{1024, 768}, {286, 179}}, {{1920, 1080}, {734, 335}},
      {{800, 600}, {174, 95}},   {{452, 411}, {0, 0}},  // an odd difference truncates
      {{400, 300}, {-25, -55}},  // a screen smaller than the window: truncation toward zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredWindowOrigin(c.screen, {451, 410}), c.origin)
        << c.screen.width << "x" << c.screen.height;
  }
}

TEST(PictureFit, ScalesDownOnlyAndCentresWithTruncatedOffsets) {
  struct Case {
    const char* name;
    Size picture, box;
    Rect drawn;
  };
  const Case cases[] = {
      {"banner in its box", {177, 55}, {160, 56}, {0, 3, 160, 49}},
      {"small picture stays natural", {100, 20}, {160, 56}, {30, 18, 100, 20}},
      {"exact fit", {160, 56}, {160, 56}, {0, 0, 160, 56}},
      {"too tall", {40, 112}, {160, 56}, {70, 0, 20, 56}},
      {"too wide and tall", {320, 224}, {160, 56}, {40, 0, 80, 56}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.picture, c.box), c.drawn) << c.name;
}

}  // namespace
}  // namespace pelorin
