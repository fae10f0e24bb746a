// The Windows picture browser's window with real controls (under Wine inside Xvfb in the tests):
// what its status line and archive list say after a refused archive, a go-to that cannot be
// done, the client folder chosen instead of Data, and a table file remembered or gone; and how
// its monster pane follows it to another DPI.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "browser/state/path_text.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/monster_control_ids.h"
#include "browser/win32/pictures_window.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/window_dpi.h"
#include "browser_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::win32::pictures {
namespace {

using browser::testing::MapStore;

// Dispatches the thread's messages (the workers' results come as posted messages) until `done`
// holds; false after ten seconds without it.
bool PumpUntil(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    } else {
      Sleep(1);
    }
  }
  return true;
}

std::string TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

std::string ListItem(HWND list, int row) {
  std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  return Utf8(text.c_str());
}

class BrowserWin32WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
  }
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("pelorin-win32-window-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    folder_ = root_ / "Data";
    browser::testing::WriteFixtureFolder(folder_);
  }
  void TearDown() override {
    window_.reset();
    std::filesystem::remove_all(root_);
  }

  PicturesWindow& Start(const std::optional<std::filesystem::path>& path) {
    window_ = std::make_unique<PicturesWindow>(GetModuleHandleW(nullptr), store_);
    EXPECT_TRUE(window_->Start(path, SW_SHOWNORMAL));
    return *window_;
  }
  HWND Control(int id) const { return GetDlgItem(window_->handle(), id); }
  std::string Status() const { return TextOf(Control(kStatusText)); }
  void GoTo(const wchar_t* text) {
    SetWindowTextW(Control(kGoToEdit), text);
    SendMessageW(window_->handle(), WM_COMMAND, MAKEWPARAM(kGoToButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(kGoToButton)));
  }

  std::filesystem::path root_, folder_;
  MapStore store_;
  std::unique_ptr<PicturesWindow> window_;
};

TEST_F(BrowserWin32WindowTest, TheListCountsPicturesAndSlotsApartAndARefusedArchiveSaysWhy) {
  PicturesWindow& window = Start(folder_);
  const HWND list = Control(kArchiveList);
  ASSERT_TRUE(PumpUntil([&] { return window.model().archives()[1].census.has_value(); }));
  EXPECT_EQ(ListItem(list, 0), "Mon1  WIL 8 位 · 29 张图片 / 30 个位置");
  EXPECT_EQ(ListItem(list, 1), "Mon2  WZL 8 位 · 25 张图片 / 25 个位置");
  EXPECT_EQ(TextOf(Control(kSlotCountText)), "29 张图片 / 30 个位置");

  SendMessageW(list, LB_SETCURSEL, 2, 0);
  SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(kArchiveList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(Status(),
            "Mon3 无法读取：Mon3.wil 不是 WIL 图片文件（只有 14 字节，文件头就要 60 字节）");
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(window.model().current_archive_number(), 1);
}

TEST_F(BrowserWin32WindowTest, AGoToThatCannotBeDoneChangesNothingUntilOneThatCan) {
  browser::testing::WriteText(folder_ / "far.txt", "1: 0 10 20\n2: 0 5 40\n3: 0\n");
  store_.values["table_file"] = browser::PathToUtf8(folder_ / "far.txt");
  PicturesWindow& window = Start(folder_);
  EXPECT_EQ(window.model().table().name, "far.txt");

  GoTo(L"#12");
  EXPECT_EQ(Status(), "代码 12 需要 Mon2 的第 40 张，该图库只有 25 个位置");
  EXPECT_EQ(window.model().current_archive_number(), 1);
  EXPECT_EQ(window.model().selection(), std::nullopt);

  GoTo(L"#11");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(window.model().current_archive_number(), 2);
  EXPECT_EQ(window.model().selection(), std::optional<std::int64_t>(5));
}

TEST_F(BrowserWin32WindowTest, TheClientFolderOpensItsDataFolderAndSaysSo) {
  PicturesWindow& window = Start(root_);
  EXPECT_EQ(window.model().opened_path(), folder_);
  EXPECT_EQ(Status(),
            "所选文件夹中没有怪物图库，已打开其中的 Data 文件夹：" + browser::PathToUtf8(folder_));
}

TEST_F(BrowserWin32WindowTest, TheTableFileIsRememberedAndItsLossIsSaid) {
  const auto table = folder_ / "fixture-table.txt";
  store_.values["table_file"] = browser::PathToUtf8(table);
  Start(folder_);
  EXPECT_EQ(window_->model().table().file, std::optional<std::filesystem::path>(table));
  SendMessageW(window_->handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(store_.values["table_file"], browser::PathToUtf8(table));
  EXPECT_EQ(store_.values["last_folder"], browser::PathToUtf8(folder_));

  window_.reset();
  std::filesystem::remove(table);
  Start(std::nullopt);
  EXPECT_EQ(window_->model().table().name, "720");
  EXPECT_EQ(Status(), "上次载入的代码表 " + browser::PathToUtf8(table) + " 已不存在，现用 720 表");
}

// The zoom and the playing speed chosen are there again at the next start.
TEST_F(BrowserWin32WindowTest, TheZoomAndTheSpeedAreRemembered) {
  Start(folder_);
  const auto choose = [&](int id, int value) {
    const HWND combo = Control(id);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT at = 0; at < count; ++at) {
      if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) == value) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      }
    }
    SendMessageW(window_->handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  };
  const auto chosen = [&](int id) {
    const HWND combo = Control(id);
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return at < 0
               ? -1
               : static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  };
  choose(kZoomCombo, 3);
  choose(kSpeedCombo, 15);
  window_.reset();
  Start(folder_);
  EXPECT_EQ(chosen(kZoomCombo), 3);
  EXPECT_EQ(chosen(kSpeedCombo), 15);
}

// Made wider or narrower (maximised, restored), the grid keeps the selected picture in view
// rather than its scroll position, which means another row at another number of columns.
TEST_F(BrowserWin32WindowTest, TheSelectionStaysInViewWhenTheWindowChangesSize) {
  PicturesWindow& window = Start(folder_);
  const auto resize = [&](int width, int height) {
    SetWindowPos(window.handle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
    ASSERT_TRUE(PumpUntil([] { return true; }));
  };
  resize(900, 420);
  GoTo(L"29");  // the last picture, scrolled to
  const browser::IndexRange small = window.model().visible_range();
  ASSERT_TRUE(small.Contains(29));
  ASSERT_FALSE(small.Contains(0)) << "the grid must be scrolled for this test to mean anything";
  for (const int width : {1400, 700, 900}) {
    SCOPED_TRACE(width);
    resize(width, 420);
    EXPECT_TRUE(window.model().visible_range().Contains(29));
  }
  GoTo(L"3");
  resize(1400, 420);
  EXPECT_TRUE(window.model().visible_range().Contains(3));
}

// Moved to a monitor of twice the DPI, the window takes other fonts and sizes, and so does the
// monster pane: the window's new font in each of its controls, and buttons twice as wide.
TEST_F(BrowserWin32WindowTest, TheMonsterPaneFollowsTheWindowToAnotherDpi) {
  PicturesWindow& window = Start(folder_);
  HWND pane = Control(kMonsterPane);
  HWND undo = GetDlgItem(pane, kUndoButton), open = GetDlgItem(pane, kOpenMonsterTableButton);
  const auto font_of = [](HWND control) { return SendMessageW(control, WM_GETFONT, 0, 0); };
  const auto width_of = [](HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    return box.right - box.left;
  };
  const int dpi = WindowDpi(window.handle());
  const int undo_width = width_of(undo), open_width = width_of(open);
  const LRESULT old_font = font_of(Control(kStatusText));
  ASSERT_EQ(font_of(undo), old_font);

  RECT suggested{};
  GetWindowRect(window.handle(), &suggested);
  suggested.right = suggested.left + 2 * (suggested.right - suggested.left);
  suggested.bottom = suggested.top + 2 * (suggested.bottom - suggested.top);
  SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
               reinterpret_cast<LPARAM>(&suggested));

  const LRESULT new_font = font_of(Control(kStatusText));
  ASSERT_NE(new_font, old_font);
  for (const int id : {kMonstersHeading, kOpenMonsterTableButton, kMonsterFilterEdit,
                       kMissingOnlyButton, kMonsterList, kSetCodeButton, kUndoButton}) {
    EXPECT_EQ(font_of(GetDlgItem(pane, id)), new_font) << "control " << id;
  }
  EXPECT_NEAR(width_of(undo), 2 * undo_width, 2);
  EXPECT_NEAR(width_of(open), 2 * open_width, 2);
}

}  // namespace
}  // namespace pelorin::win32::pictures
