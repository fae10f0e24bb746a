// The Windows picture browser's own rules: its shortcuts, where its panes go, and how a picture
// is laid over the checkerboard for a DIB.
#include <gtest/gtest.h>
#include <shlobj.h>  // DROPFILES
#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "browser/win32/archive_list_box.h"
#include "browser/win32/damaged_mark.h"
#include "browser/win32/dropped_files.h"
#include "browser/win32/item_layout.h"
#include "browser/win32/monster_layout.h"
#include "browser/win32/monster_list_box.h"
#include "browser/win32/pane_layout.h"
#include "browser/win32/pane_scaling.h"
#include "browser/win32/picture_export.h"
#include "browser/win32/pixel_drawing.h"
#include "browser/win32/shortcuts.h"
#include "browser/win32/table_pane_layout.h"

namespace pelorin::win32::pictures {
namespace {

// A drop handle as Explorer hands one over: DROPFILES, then the wide names, each ended by a
// zero, and one more zero.
HDROP MakeDrop(const std::vector<std::wstring>& names) {
  // Each name is followed by a zero, and one more zero follows the last, so an empty list is a
  // lone zero.
  std::wstring list;
  for (const std::wstring& name : names) list += name + L'\0';
  list += L'\0';
  // The header and the names share one block; pFiles below gives the names' offset from the
  // header's start.
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // GMEM_ZEROINIT leaves the header's other fields zero, so only the offset and the wide flag need
  // setting.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  // fWide marks the names as UTF-16, which is what lets a Chinese path come through intact.
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(),
              list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  // The caller releases the handle with DragFinish, as it would after a real drop.
  return static_cast<HDROP>(memory);
}

TEST(DroppedFiles, TheFirstOfTheDroppedPathsOpensWithItsChineseNameIntact) {
  // A path with Chinese folder names comes first; the second file must be ignored.
  const std::wstring data = L"D:\\\u6e38\u620f\\\u5ba2\u6237\u7aef\\Data";  // D:\游戏\客户端\Data
  HDROP drop = MakeDrop({data, L"C:\\other\\Mon2.wzl"});
  EXPECT_EQ(FirstDroppedPath(drop), std::optional<std::filesystem::path>(data));
  DragFinish(drop);

  HDROP one = MakeDrop({L"C:\\Game\\Data\\Mon18.wzl"});
  EXPECT_EQ(FirstDroppedPath(one),
            std::optional<std::filesystem::path>(L"C:\\Game\\Data\\Mon18.wzl"));
  DragFinish(one);

  // With no names the list is a lone zero, and no path comes back.
  HDROP none = MakeDrop({});
  EXPECT_EQ(FirstDroppedPath(none), std::nullopt);
  DragFinish(none);
}

// Each case is one key message and the focus it arrives under. in_grid comes last with a default,
// so only the grid cases name it.
struct ShortcutCase {
  const char* name;
  UINT message;
  WPARAM key;
  bool control;
  bool in_text_box;
  bool in_go_to_box;
  std::optional<Shortcut> expected;
  bool in_grid = false;
};

// Enter and Ctrl+Enter show that the control flag changes the outcome: in the grid, plain Enter
// copies the code and Ctrl+Enter is nothing.
TEST(Shortcuts, KeysOfTheWindow) {
  using enum Shortcut;
  const std::array cases{
      ShortcutCase{"Ctrl+C in the grid copies the code", WM_KEYDOWN, 'C', true, false, false,
                   CopyCode},
      ShortcutCase{"Ctrl+C in a text box is the box's own", WM_KEYDOWN, 'C', true, true, true,
                   std::nullopt},
      ShortcutCase{"C alone is nothing", WM_KEYDOWN, 'C', false, false, false, std::nullopt},
      ShortcutCase{"Ctrl+O anywhere opens a folder", WM_KEYDOWN, 'O', true, true, false,
                   OpenFolder},
      ShortcutCase{"Enter in the go-to box goes", WM_KEYDOWN, VK_RETURN, false, true, true, GoTo},
      ShortcutCase{"Enter elsewhere is the control's", WM_KEYDOWN, VK_RETURN, false, false, false,
                   std::nullopt},
      ShortcutCase{"Enter in the grid copies the code", WM_KEYDOWN, VK_RETURN, false, false, false,
                   CopyCode, true},
      ShortcutCase{"Ctrl+Enter in the grid is nothing", WM_KEYDOWN, VK_RETURN, true, false, false,
                   std::nullopt, true},
      ShortcutCase{"Esc is swallowed", WM_KEYDOWN, VK_ESCAPE, false, false, false, Swallow},
      ShortcutCase{"Esc in a text box too", WM_KEYDOWN, VK_ESCAPE, false, true, true, Swallow},
      ShortcutCase{"a key release is no shortcut", WM_KEYUP, 'O', true, false, false, std::nullopt},
      ShortcutCase{"arrows go to the focused control", WM_KEYDOWN, VK_DOWN, false, false, false,
                   std::nullopt},
  };
  for (const ShortcutCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortcutFor(c.message, c.key, c.control, c.in_text_box, c.in_go_to_box, c.in_grid),
              c.expected);
  }
}

// The 23 parts in a fixed order; the part numbers in the traces below count in this order.
std::vector<RECT> Parts(const PaneLayout& layout) {
  return {
      layout.open_button,  layout.table_label,      layout.go_to_label,      layout.go_to_edit,
      layout.go_to_button, layout.archives_heading, layout.archive_list,     layout.grid,
      layout.slot_count,   layout.picture,          layout.picture_details,  layout.code_caption,
      layout.code,         layout.block_details,    layout.copy_button,      layout.play_button,
      layout.zoom_label,   layout.status,           layout.open_file_button, layout.previous_button,
      layout.next_button,  layout.speed_label,      layout.background_label};
}

TEST(PaneLayout, PartsFitTheWindowWithoutOverlapping) {
  struct Size {
    int width, height;
  };
  // The smallest window, a common one, a large one, and one below the minimum (laid out at it).
  for (const Size size : {Size{kMinimumClientWidth, kMinimumClientHeight}, Size{1000, 700},
                          Size{1900, 1000}, Size{300, 200}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    // Trace: 300 x 200 is below the minimum, so it is laid out at the minimum, and the bounds
    // below use the larger of the two sizes.
    const PaneLayout layout = LayOutPanes(size.width, size.height, 16);
    const std::vector<RECT> parts = Parts(layout);
    const int width = std::max(size.width, kMinimumClientWidth);
    const int height = std::max(size.height, kMinimumClientHeight);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE("part " + std::to_string(i));
      EXPECT_LT(parts[i].left, parts[i].right);
      EXPECT_LT(parts[i].top, parts[i].bottom);
      EXPECT_GE(parts[i].left, 0);
      EXPECT_GE(parts[i].top, 0);
      EXPECT_LE(parts[i].right, width);
      EXPECT_LE(parts[i].bottom, height);
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        RECT overlap{};
        // IntersectRect finds no intersection for rectangles that only share an edge, since right
        // and bottom are exclusive, so neighbouring parts pass.
        EXPECT_FALSE(IntersectRect(&overlap, &parts[i], &parts[j])) << "overlaps part " << j;
      }
    }
    // The grid takes what the window grows by.
    const PaneLayout larger = LayOutPanes(width + 200, height + 100, 16);
    EXPECT_EQ(larger.grid.right - larger.grid.left, layout.grid.right - layout.grid.left + 200);
    EXPECT_EQ(larger.grid.bottom - larger.grid.top, layout.grid.bottom - layout.grid.top + 100);
  }
}

TEST(PaneLayout, AtAHigherDpiEveryPartGrowsWithItsFont) {
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    // Trace: at 144 DPI the window is 1500 x 1050 and the line is 24. Each part is then expected
    // within 2 pixels of its 96-DPI size times 1.5.
    const int width = 1000 * dpi / 96, height = 700 * dpi / 96, line = 16 * dpi / 96;
    const PaneLayout base = LayOutPanes(1000, 700, 16);
    const PaneLayout scaled = LayOutPanesForDpi(width, height, line, dpi);
    const std::vector<RECT> parts = Parts(scaled), base_parts = Parts(base);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE("part " + std::to_string(i));
      // Each part is its 96-DPI self enlarged (a pixel either way for rounding)...
      EXPECT_NEAR(parts[i].right - parts[i].left,
                  (base_parts[i].right - base_parts[i].left) * dpi / 96, 2);
      EXPECT_NEAR(parts[i].bottom - parts[i].top,
                  (base_parts[i].bottom - base_parts[i].top) * dpi / 96, 2);
      // ...inside the window, overlapping no other.
      EXPECT_GE(parts[i].left, 0);
      EXPECT_GE(parts[i].top, 0);
      EXPECT_LE(parts[i].right, width);
      EXPECT_LE(parts[i].bottom, height);
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        RECT overlap{};
        EXPECT_FALSE(IntersectRect(&overlap, &parts[i], &parts[j])) << "overlaps part " << j;
      }
    }
    // The minimum scales by plain integer arithmetic: at 120 DPI the width is kMinimumClientWidth
    // * 120 / 96.
    const SIZE smallest = MinimumClientSize(dpi);
    EXPECT_EQ(smallest.cx, kMinimumClientWidth * dpi / 96);
    EXPECT_EQ(smallest.cy, kMinimumClientHeight * dpi / 96);
  }
}

// The monster pane's room and its list's columns grow with the DPI as the rest does: the
// column is as much wider, nothing of the left column reaches the grid, and the list's fixed
// columns keep their 96-DPI share of a list as much wider.
TEST(MonsterLayout, GrowsWithTheDpi) {
  const PaneLayout base = LayOutPanes(1000, 700, 16);
  PaneLayout base_room = base;
  // MakeRoomForMonsters changes the layout it is given and returns the monster pane's places. It
  // works on a copy, so base stays the 96-DPI yardstick.
  const MonsterPlaces base_places = MakeRoomForMonsters(base_room, 16, 96);
  const MonsterColumns base_columns = ColumnsFor(300, 96);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE("DPI " + std::to_string(dpi));
    const int line = 16 * dpi / 96;
    PaneLayout layout = LayOutPanesForDpi(1000 * dpi / 96, 700 * dpi / 96, line, dpi);
    // The copy taken before the call measures how far the archive list was widened.
    const PaneLayout before = layout;
    const MonsterPlaces places = MakeRoomForMonsters(layout, line, dpi);
    EXPECT_NEAR(layout.archive_list.right - before.archive_list.right,
                (base_room.archive_list.right - base.archive_list.right) * dpi / 96, 1);
    EXPECT_NEAR(places.pane.right - places.pane.left,
                (base_places.pane.right - base_places.pane.left) * dpi / 96, 2);
    EXPECT_LT(places.pane.right, layout.grid.left);
    EXPECT_LT(layout.archive_list.right, layout.grid.left);
    EXPECT_LT(layout.archive_list.bottom, places.pane.top);
    // The list is 300 pixels at 96 DPI and scales like the window, so its fixed columns can be
    // compared in proportion.
    const MonsterColumns columns = ColumnsFor(300 * dpi / 96, dpi);
    EXPECT_NEAR(columns.right - columns.picture,
                (base_columns.right - base_columns.picture) * dpi / 96, 1);
    EXPECT_NEAR(columns.picture - columns.code,
                (base_columns.picture - base_columns.code) * dpi / 96, 1);
    EXPECT_NEAR(columns.name - columns.position,
                (base_columns.name - base_columns.position) * dpi / 96, 1);
  }
}

// True when the two rectangles share any area; touching edges do not count.
bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

// Edges may coincide: a part flush with its container's edge still counts as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The 怪物/物品 switch takes the top of the left column from the archives; in the item view the
// column grows wider and the strip of three pictures takes the wearers' line's place and more
// from the grid: nothing overlaps, at the smallest window and a usual one, at each DPI.
TEST(ItemLayout, TheSwitchAndTheStripTakeRoomWithoutOverlapping) {
  // The steps run in order. Monster room is made first, the item strip is taken from that result,
  // and the subject switch from what the strip left. Snapshots between the steps measure each
  // change.
  for (const int dpi : {96, 120, 144, 192}) {
    for (const SIZE size : {SIZE{kMinimumClientWidth, kMinimumClientHeight}, SIZE{1084, 700}}) {
      SCOPED_TRACE("DPI " + std::to_string(dpi) + ", " + std::to_string(size.cx));
      const int line = 16 * dpi / 96;
      PaneLayout layout = LayOutPanesForDpi(size.cx * dpi / 96, size.cy * dpi / 96, line, dpi);
      MonsterPlaces tables = MakeRoomForMonsters(layout, line, dpi);
      const PaneLayout monsters = layout;
      const MonsterPlaces monster_places = tables;

      const RECT strip = MakeRoomForItems(layout, tables, line, dpi);
      // Positive when the item view made the left column wider than the monster view had.
      const int wider = layout.archive_list.right - monsters.archive_list.right;
      // Wider for the list's columns, but not at the grid's cost below the strip's three boxes.
      EXPECT_EQ(wider > 0, size.cx > kMinimumClientWidth);
      // The grid may narrow, but not below three strip boxes unless it was already narrower.
      EXPECT_GE(
          layout.grid.right - layout.grid.left,
          std::min<LONG>(monsters.grid.right - monsters.grid.left, 3 * ItemStripBoxSide(dpi)));
      EXPECT_EQ(tables.pane.right - monster_places.pane.right, wider);
      EXPECT_EQ(layout.grid.left - monsters.grid.left, wider);
      EXPECT_LT(tables.pane.right, layout.grid.left);
      // The strip ends where the wearers' line ended, spans the grid's width and is taller than
      // that line was. The grid and the slot count move up together by the same amount.
      EXPECT_EQ(strip.bottom, monster_places.wearers.bottom);
      EXPECT_EQ(strip.left, layout.grid.left);
      EXPECT_EQ(strip.right, layout.grid.right);
      EXPECT_GT(strip.bottom - strip.top,
                monster_places.wearers.bottom - monster_places.wearers.top);
      EXPECT_LE(layout.slot_count.bottom, strip.top);
      EXPECT_LE(layout.grid.bottom, layout.slot_count.top);
      EXPECT_EQ(monsters.grid.bottom - layout.grid.bottom,
                monsters.slot_count.top - layout.slot_count.top);

      // The heading is copied first because MakeRoomForSubjectSwitch moves it down below the two
      // switches.
      const RECT heading_before = layout.archives_heading;
      const SubjectSwitchPlaces switches = MakeRoomForSubjectSwitch(layout, line, dpi);
      EXPECT_EQ(switches.monsters.top, heading_before.top);
      EXPECT_EQ(switches.monsters.left, heading_before.left);
      EXPECT_LT(switches.monsters.right, switches.items.left);
      EXPECT_EQ(switches.items.right, heading_before.right);
      EXPECT_GE(switches.monsters.bottom - switches.monsters.top, line);
      EXPECT_LE(switches.items.bottom, layout.archives_heading.top);
      EXPECT_LE(layout.archives_heading.bottom, layout.archive_list.top);
      EXPECT_GE(layout.archive_list.bottom - layout.archive_list.top, line);
      EXPECT_LE(layout.archive_list.bottom, tables.pane.top);

      // The strip is laid out in its own coordinates, with its top-left corner at 0, 0.
      const RECT local{0, 0, strip.right - strip.left, strip.bottom - strip.top};
      const ItemStripParts parts = LayOutItemStrip(local, line, dpi);
      EXPECT_TRUE(Inside(parts.users, local));
      EXPECT_GE(parts.users.bottom - parts.users.top, line);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Inside(parts.pictures[i], local)) << i;
        EXPECT_TRUE(Inside(parts.captions[i], local)) << i;
        EXPECT_FALSE(Overlap(parts.pictures[i], parts.captions[i])) << i;
        EXPECT_FALSE(Overlap(parts.captions[i], parts.users)) << i;
        EXPECT_EQ(parts.pictures[i].right - parts.pictures[i].left,
                  parts.pictures[i].bottom - parts.pictures[i].top);
        // At the smallest window the boxes may be shrunk to fit; only above it must they be
        // exactly ItemStripBoxSide(dpi).
        if (size.cx > kMinimumClientWidth) {
          EXPECT_EQ(parts.pictures[i].right - parts.pictures[i].left, ItemStripBoxSide(dpi));
        }
        EXPECT_GE(parts.captions[i].bottom - parts.captions[i].top, 2 * line) << i;
        if (i > 0) {
          EXPECT_LT(parts.captions[i - 1].right, parts.captions[i].left) << i;
        }
      }
    }
  }
}

// The monster and the item pane share their layout: top to bottom without overlaps, the list
// taking what is left, the buttons side by side, and the header strip only when drawn.
TEST(TablePaneLayout, TheListTakesTheRoomBetweenTheTogglesAndTheButtons) {
  for (const int dpi : {96, 144, 192}) {
    for (const bool drawn_header : {false, true}) {
      SCOPED_TRACE("DPI " + std::to_string(dpi) + (drawn_header ? ", header" : ""));
      const int line = 16 * dpi / 96;
      const int width = 290 * dpi / 96, height = 320 * dpi / 96;
      const TablePaneParts parts = LayOutTablePane(width, height, line, dpi, drawn_header);
      const RECT pane{0, 0, width, height};
      // The parts stacked from top to bottom; each must end at or above the next one's top.
      const RECT in_order[] = {parts.open, parts.filter, parts.toggle,
                               parts.list, parts.set,    parts.hint};
      for (std::size_t i = 0; i < std::size(in_order); ++i) {
        EXPECT_TRUE(Inside(in_order[i], pane)) << i;
        if (i > 0) {
          EXPECT_LE(in_order[i - 1].bottom, in_order[i].top) << i;
        }
      }
      EXPECT_FALSE(Overlap(parts.heading, parts.table_name));
      EXPECT_FALSE(Overlap(parts.table_name, parts.open));
      EXPECT_FALSE(Overlap(parts.set, parts.undo));
      EXPECT_EQ(parts.set.top, parts.undo.top);
      // Without a drawn header the header rectangle is empty, and the list still starts at its
      // bottom.
      EXPECT_EQ(parts.header.bottom > parts.header.top, drawn_header);
      EXPECT_EQ(parts.list.top, parts.header.bottom);
      EXPECT_GE(parts.list.bottom - parts.list.top, 3 * line);
      EXPECT_EQ(parts.hint.bottom - parts.hint.top, 2 * line);
    }
  }
}

TEST(DamagedMark, TheLabelHasAStripOfItsOwnBelowTheCross) {
  const RECT box{10, 20, 106, 116};  // a 96-pixel picture box
  for (const int text_height : {13, 16, 19, 24}) {
    SCOPED_TRACE(text_height);
    // Whatever the font, the label gets a strip at least its text height tall inside the box. The
    // cross keeps more than 40 pixels each way and does not overlap it.
    const DamagedMarkParts parts = LayOutDamagedMark(box, text_height);
    RECT overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &parts.cross, &parts.label));
    EXPECT_GE(parts.label.bottom - parts.label.top, text_height);
    EXPECT_LE(parts.label.bottom, box.bottom);
    EXPECT_GE(parts.cross.top, box.top);
    EXPECT_GT(parts.cross.right - parts.cross.left, 40);
    EXPECT_GT(parts.cross.bottom - parts.cross.top, 40);
  }
}

// Draws into a 32-bit DIB of `width` x `height` and hands back its pixels (0x00RRGGBB).
template <typename Draw>
std::vector<std::uint32_t> Rendered(int width, int height, Draw draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so the first row in bits is the top row and index y
  // * width + x is pixel (x, y).
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // With 32 bits and BI_RGB, each pixel reads as one word 0x00RRGGBB on a little-endian machine.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // A memory DC compatible with the screen; the DIB selected into it is the drawing surface.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc);
  // GdiFlush makes sure batched GDI drawing has reached the bits before they are copied.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> out(pixels, pixels + static_cast<std::size_t>(width) * height);
  // The old object goes back first because a bitmap still selected into a DC cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

// Strong red and green with little blue, the colour of the warning sign; the plain item must have
// none of it.
bool Yellowish(std::uint32_t pixel) {
  const unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  return red > 180 && green > 150 && blue < 100;
}

TEST(ArchiveList, AWarningIsMarkedWithTheSystemsWarningSignNotACharacter) {
  browser::ArchiveListEntry entry;
  entry.number = 1;
  entry.name = "Mon1";
  entry.info.emplace();
  entry.info->picture_file = "Mon1.wil";
  entry.info->slot_count = 40;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const auto draw = [&](const std::vector<browser::ArchiveListEntry>& entries) {
    return Rendered(300, 40, [&](HDC dc) {
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_LISTBOX;
      item.itemID = 0;
      item.hDC = dc;
      item.rcItem = RECT{0, 0, 300, 40};
      DrawArchiveItem(item, entries, font, font);
    });
  };
  // The same entry is drawn twice, without and with a warning, so any yellow pixels come from the
  // warning alone.
  const std::vector<std::uint32_t> plain = draw({entry});
  entry.info->warnings.push_back("the index counts 41 pictures, the file 40");
  archive::Failure mismatch;
  mismatch.kind = archive::FailureKind::FileCountMismatch;
  mismatch.numbers = {40, 41};
  entry.info->warning_facts.push_back(mismatch);
  const std::vector<std::uint32_t> warned = draw({entry});
  EXPECT_EQ(std::count_if(plain.begin(), plain.end(), Yellowish), 0);
  // More than 10 pixels are asked for, so the sign has to cover an area, not a stray pixel or two.
  EXPECT_GT(std::count_if(warned.begin(), warned.end(), Yellowish), 10)
      << "no warning sign in the list item";
}

TEST(PixelDrawing, PicturesLieOverTheCheckerboardAsBgrx) {
  browser::Thumbnail picture;
  picture.state = archive::SlotState::Picture;
  picture.width = 17;
  picture.height = 2;
  picture.rgba.assign(17 * 2 * 4, 0);  // transparent everywhere...
  const std::array<std::uint8_t, 4> red{0xFF, 0x20, 0x10, 0xFF};
  std::copy(red.begin(), red.end(), picture.rgba.begin() + 4 * 1);  // ...but (1, 0), opaque red
  const std::array<std::uint8_t, 4> half{0x00, 0x00, 0xFF, 0x80};
  std::copy(half.begin(), half.end(), picture.rgba.begin() + 4 * (17 + 9));  // (9, 1), half blue

  // Squares of 8: columns 0..7 are light, 8..15 dark and 16 light again. The pixel (9, 1)
  // therefore lies on a dark square.
  const DevicePixels pixels = OverCheckerboard(picture, 8);
  ASSERT_EQ(pixels.width, 17);
  ASSERT_EQ(pixels.height, 2);
  ASSERT_EQ(pixels.bgrx.size(), 34u);
  EXPECT_EQ(pixels.bgrx[0], 0xFFFFFFu) << "first square light";
  // The RGBA bytes FF, 20, 10 come out as the word 0x00FF2010, that is B, G, R, X in memory.
  EXPECT_EQ(pixels.bgrx[1], 0xFF2010u) << "red stays red in BGRX";
  EXPECT_EQ(pixels.bgrx[8], 0xCCCCCCu) << "second square dark";
  EXPECT_EQ(pixels.bgrx[16], 0xFFFFFFu) << "third square light";
  // Half blue over the dark square: 0xCC * 127 / 255 = 0x66 for red and green, blue in between.
  EXPECT_EQ(pixels.bgrx[17 + 9], 0x6666E6u);
}

TEST(PixelDrawing, APictureShorterThanItsSizeSaysIsNotDrawn) {
  browser::Thumbnail picture;
  picture.state = archive::SlotState::Picture;
  picture.width = 4;
  picture.height = 4;
  // 4 x 4 needs 64 bytes but holds 48, so the drawn result is empty.
  picture.rgba.assign(4 * 3 * 4, 0xFF);  // a row short
  EXPECT_TRUE(OverCheckerboard(picture).bgrx.empty());
}

// A 3 x 2 picture: a transparent pixel at (0, 0), opaque colours elsewhere, half alpha at (2, 1).
browser::Thumbnail SmallPicture() {
  browser::Thumbnail picture;
  picture.state = archive::SlotState::Picture;
  picture.width = 3;
  picture.height = 2;
  // Offsets -1 and -2 put the picture's corner one left of and two above the anchor.
  picture.x = -1;
  picture.y = -2;
  // Row 0 is transparent, red, green. Row 1 is blue, then (0x10, 0x20, 0x30), then (0x40, 0x50,
  // 0x60) at alpha 0x80.
  picture.rgba = {0, 0, 0,    0,    0xFF, 0,    0,    0xFF, 0,    0xFF, 0,    0xFF,
                  0, 0, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80};
  return picture;
}

TEST(PixelDrawing, AStageShowsTheChosenBackgroundAroundAndThroughThePicture) {
  const browser::Thumbnail picture = SmallPicture();
  const browser::Stage stage{5, 4, 2, 3};
  // Trace: anchor (2, 3) plus offsets (-1, -2) puts the corner at (1, 1). Stage (2, 1) is then
  // picture (1, 0), red, and stage (2, 2) is picture (1, 1).
  const browser::StagePoint at = browser::PlaceOnStage(stage, {3, 2, picture.x, picture.y});
  ASSERT_EQ(at, (browser::StagePoint{1, 1}));
  struct Case {
    browser::PictureBackground background;
    std::uint32_t around;  // a stage pixel outside the picture, (0, 0)
  };
  // At (0, 0) the checkerboard's first square is light, 0xFFFFFF, the same as white.
  for (const Case c : {Case{browser::PictureBackground::Black, 0x000000},
                       Case{browser::PictureBackground::White, 0xFFFFFF},
                       Case{browser::PictureBackground::Checkerboard, 0xFFFFFF}}) {
    const DevicePixels pixels = OnStage(picture, stage, at, c.background, 8);
    ASSERT_EQ(pixels.width, 5);
    ASSERT_EQ(pixels.height, 4);
    EXPECT_EQ(pixels.bgrx[0], c.around);
    EXPECT_EQ(pixels.bgrx[1 * 5 + 1], c.around) << "the transparent pixel shows the background";
    EXPECT_EQ(pixels.bgrx[1 * 5 + 2], 0xFF0000u) << "red, one right of the picture's corner";
    EXPECT_EQ(pixels.bgrx[2 * 5 + 2], 0x102030u);
  }
  // Half alpha over black: half the colour.
  EXPECT_EQ(OnStage(picture, stage, at, browser::PictureBackground::Black, 8).bgrx[2 * 5 + 3],
            0x202830u);
}

TEST(PictureExport, TheClipboardBitmapKeepsColoursAndAlphaBottomUp) {
  const browser::Thumbnail picture = SmallPicture();
  const std::vector<std::uint8_t> dib = DibV5Of(picture);
  BITMAPV5HEADER header{};
  // The header is followed by 3 x 2 pixels of 4 bytes each, with no padding, since 32-bit rows are
  // already 4-byte aligned.
  ASSERT_EQ(dib.size(), sizeof header + 3 * 2 * 4);
  std::memcpy(&header, dib.data(), sizeof header);
  EXPECT_EQ(header.bV5Width, 3);
  EXPECT_EQ(header.bV5Height, 2);  // positive: the bottom row first
  EXPECT_EQ(header.bV5BitCount, 32);
  EXPECT_EQ(header.bV5AlphaMask, 0xFF000000u);
  const std::uint8_t* rows = dib.data() + sizeof header;
  // The first row stored is the picture's bottom row: blue, then (0x10, 0x20, 0x30) as B, G, R.
  EXPECT_EQ((std::vector<std::uint8_t>(rows, rows + 8)),
            (std::vector<std::uint8_t>{0xFF, 0, 0, 0xFF, 0x30, 0x20, 0x10, 0xFF}));
  // Bytes 12..15 start the second stored row, the picture's top row, whose first pixel is the
  // transparent one. Bytes 8..11 are the half-alpha pixel at the end of the bottom row.
  EXPECT_EQ(rows[12 + 3], 0u) << "the transparent corner stays transparent";
  EXPECT_EQ(rows[8 + 3], 0x80u);
  // A default thumbnail has no pixels, so no bitmap is made.
  browser::Thumbnail empty;
  EXPECT_TRUE(DibV5Of(empty).empty());
}

// The PNG read back with the system's own decoder, as straight RGBA.
std::vector<std::uint8_t> DecodePng(const std::vector<std::uint8_t>& png, UINT& width,
                                    UINT& height) {
  using Microsoft::WRL::ComPtr;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  // Because || stops at the first FAILED, each step runs only after all before it succeeded. Any
  // failure returns an empty vector, which cannot equal the picture's pixels.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory))) ||
      FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), DWORD(png.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA,
                                   WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&width, &height))) {
    return {};
  }
  // The data is converted to straight 32-bit RGBA in rows of width * 4 bytes, so it compares byte
  // for byte with the thumbnail's own layout.
  std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(rgba.size()), rgba.data()))) return {};
  return rgba;
}

TEST(PictureExport, ThePngHoldsThePictureExactlyWithItsTransparency) {
  // COM must be initialised on this thread before DecodePng can create the imaging factory; the
  // CoUninitialize at the end pairs with this call.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const browser::Thumbnail picture = SmallPicture();
  const std::optional<std::vector<std::uint8_t>> png = EncodePng(picture);
  ASSERT_TRUE(png);
  ASSERT_GT(png->size(), 8u);
  // A PNG file starts with the byte 0x89 followed by the letters PNG.
  EXPECT_EQ(std::memcmp(png->data(), "\x89PNG", 4), 0);
  UINT width = 0, height = 0;
  // Decoding back must give the exact RGBA, the transparent pixel and the half-alpha one included.
  EXPECT_EQ(DecodePng(*png, width, height), picture.rgba);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  // A default thumbnail yields no PNG.
  EXPECT_FALSE(EncodePng(browser::Thumbnail{}));

  // On the clipboard: the bitmap with alpha, and the same PNG for programs that read it.
  ASSERT_TRUE(CopyPictureToClipboard(nullptr, picture));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE dib = GetClipboardData(CF_DIBV5);
  // Looking the format up by the name "PNG" finds the data only if the copy stored it under that
  // registered name.
  HANDLE copied_png = GetClipboardData(RegisterClipboardFormatW(L"PNG"));
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(copied_png, nullptr);
  const std::vector<std::uint8_t> expected = DibV5Of(picture);
  // Both buffers are compared over the length of the expected data.
  EXPECT_EQ(std::memcmp(GlobalLock(dib), expected.data(), expected.size()), 0);
  GlobalUnlock(dib);
  EXPECT_EQ(std::memcmp(GlobalLock(copied_png), png->data(), png->size()), 0);
  GlobalUnlock(copied_png);
  // The clipboard is closed before COM is released.
  CloseClipboard();
  CoUninitialize();
}

}  // namespace
}  // namespace pelorin::win32::pictures
