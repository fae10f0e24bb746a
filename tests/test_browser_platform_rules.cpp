// The browser's rules around the platforms' windows: the first size against the screen, the
// remembered place against the screens there are now, and the picture pane's scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/pictures/picture_scrolling.h"
#include "browser/pictures/screen_fit.h"

namespace pelorin::browser {
namespace {

TEST(FitToScreen, TheFirstSizeNeverOverflowsTheFreeArea) {
  struct Case {
    const char* name;
    WindowSize wanted;
    ScreenArea free_area;
    WindowSize expected;
  };
  const Case cases[] = {
      {"a large screen keeps the size wanted", {1100, 720}, {0, 0, 1920, 1040}, {1100, 720}},
      // 1280 x 800 at a scale of 2, less a 32-pixel panel: 640 x 384 free.
      {"a scale of 2 shrinks both sides", {1100, 720}, {0, 16, 640, 384}, {624, 336}},
      {"only the side that overflows shrinks", {1100, 720}, {0, 0, 1024, 1000}, {1008, 720}},
      {"a second screen's own area counts", {1100, 720}, {1920, 0, 1366, 728}, {1100, 680}},
      {"no screen known: as wanted", {1100, 720}, {0, 0, 0, 0}, {1100, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitToScreen(c.wanted, c.free_area), c.expected);
  }
}

TEST(TitleBarOnAScreen, APlaceOffEveryScreenIsNotRestored) {
  const std::vector<ScreenArea> one{{0, 0, 1280, 800}};
  const std::vector<ScreenArea> two{{0, 0, 1280, 800}, {1280, -200, 1024, 768}};
  struct Case {
    const char* name;
    WindowPlacement placement;
    const std::vector<ScreenArea>& screens;
    bool expected;
  };
  const Case cases[] = {
      {"well inside", {100, 80, 900, 600}, one, true},
      {"at the very top-left corner", {0, 0, 900, 600}, one, true},
      {"title bar above the top edge", {100, -10, 900, 600}, one, false},
      {"far above, as before the window manager placed it", {0, -600, 900, 600}, one, false},
      {"title bar below the bottom edge", {100, 790, 900, 600}, one, false},
      {"just enough title bar at the bottom", {100, 800 - kTitleBarHeight, 900, 600}, one, true},
      {"mostly off to the left, a grip left", {-800, 100, 900, 600}, one, true},
      {"off to the left but for a sliver", {-850, 100, 900, 600}, one, false},
      {"on a screen that has gone", {1400, 100, 900, 600}, one, false},
      {"on the second screen", {1400, -150, 900, 600}, two, true},
      {"above the second screen", {1400, -250, 900, 600}, two, false},
      {"a narrow window wholly on screen", {10, 10, 60, 40}, one, true},
      {"no screens at all", {100, 80, 900, 600}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleBarOnAScreen(c.placement, c.screens), c.expected);
  }
}

TEST(PictureScrolling, BarsAppearOnlyWhereThePictureOverhangs) {
  constexpr int kBar = 17;
  struct Case {
    const char* name;
    PixelSize picture;
    PixelSize pane;
    PaneBars expected;
  };
  const Case cases[] = {
      {"fits", {100, 80}, {300, 260}, {false, false, {300, 260}}},
      {"exactly the pane", {300, 260}, {300, 260}, {false, false, {300, 260}}},
      // The 568 x 347 picture at 1x in a 300 x 260 pane.
      {"wider and taller", {568, 347}, {300, 260}, {true, true, {283, 243}}},
      {"only wider", {568, 100}, {300, 260}, {true, false, {300, 243}}},
      {"wider, and the bar makes it too tall", {568, 250}, {300, 260}, {true, true, {283, 243}}},
      {"taller, and the bar makes it too wide", {290, 400}, {300, 260}, {true, true, {283, 243}}},
      {"only taller", {200, 400}, {300, 260}, {false, true, {283, 260}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BarsFor(c.picture, c.pane, kBar), c.expected);
  }
}

TEST(PictureScrolling, AFittingPictureIsCentredAndALargerOneScrollsToItsEdges) {
  const PixelSize view{283, 243};
  // A 64 x 40 picture at 4x zoom: 256 x 160 fits and is centred; scrolling changes nothing.
  EXPECT_EQ(PictureOrigin({256, 160}, view, {0, 0}), (PixelPoint{13, 41}));
  EXPECT_EQ(PictureOrigin({256, 160}, view, {50, 50}), (PixelPoint{13, 41}));
  EXPECT_EQ(ScrollLimit({256, 160}, view), (PixelPoint{0, 0}));

  // The 568 x 347 picture: it scrolls from its top-left corner to its bottom-right one.
  const PixelSize large{568, 347};
  EXPECT_EQ(ScrollLimit(large, view), (PixelPoint{285, 104}));
  EXPECT_EQ(PictureOrigin(large, view, {0, 0}), (PixelPoint{0, 0}));
  EXPECT_EQ(PictureOrigin(large, view, {100, 30}), (PixelPoint{-100, -30}));
  EXPECT_EQ(ClampScroll(large, view, {900, -5}), (PixelPoint{285, 0}));
  EXPECT_EQ(PictureOrigin(large, view, {900, 900}), (PixelPoint{-285, -104}));

  // Wide but short: centred up and down, scrolled across.
  EXPECT_EQ(PictureOrigin({568, 100}, view, {40, 40}), (PixelPoint{-40, 71}));
}

TEST(PictureScrolling, DraggingMovesThePictureWithThePointerUpToItsEdges) {
  const PixelSize large{568, 347}, view{283, 243};
  // The pointer goes 30 left and 20 up: the picture follows, so the view moves right and down.
  EXPECT_EQ(Pan(large, view, {100, 50}, {150, 150}, {120, 130}), (PixelPoint{130, 70}));
  // Dragged far beyond an edge, it stops there.
  EXPECT_EQ(Pan(large, view, {100, 50}, {150, 150}, {900, -900}), (PixelPoint{0, 104}));
  // Back to where the button went down: back to where it was.
  EXPECT_EQ(Pan(large, view, {100, 50}, {150, 150}, {150, 150}), (PixelPoint{100, 50}));
  // A picture that fits does not move.
  EXPECT_EQ(Pan({100, 100}, view, {0, 0}, {10, 10}, {60, 70}), (PixelPoint{0, 0}));
}

}  // namespace
}  // namespace pelorin::browser
