// The Windows picture browser's window with real controls (under Wine inside Xvfb in the tests):
// what its status line and archive list say after a refused archive, a go-to that cannot be
// done, the client folder chosen instead of Data, and a table file remembered or gone; how
// its monster pane follows it to another DPI, and how its undo says that it waits for another
// write to the monster table; how the item view takes the monster view's place and its undo
// asks before it restores over another program's Looks.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "browser/state/path_text.h"
#include "browser/win32/control_ids.h"
#include "browser/win32/item_control_ids.h"
#include "browser/win32/monster_control_ids.h"
#include "browser/win32/pictures_window.h"
#include "browser/win32/utf8_text.h"
#include "browser/win32/window_dpi.h"
#include "browser_fixture.h"
#include "item_pane_fixture.h"
#include "monster_pane_fixture.h"
#include "server_tables/server_table.h"
#include "support/map_settings_store.h"
#include "support/table_lock_holder.h"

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

// The text of a window, read without sending it a message: for a thread other than the one
// that owns the window, while that one is blocked.
std::string TextWithoutMessage(HWND window) {
  wchar_t text[512] = {};
  InternalGetWindowText(window, text, 512);
  return Utf8(text);
}

// A message box as it was answered.
struct AnsweredBox {
  std::string title, text;
  std::string ok, cancel;  // its OK and Cancel buttons' labels, where it has them
};

// Waits (at most 30 seconds each) on another thread for the message boxes of `thread`, one
// after the other, answers each with its answer (IDOK, IDCANCEL, IDYES, IDNO) and returns what
// they said; fewer when one did not come. `before_answer` runs while each box is up.
std::future<std::vector<AnsweredBox>> AnswerMessageBoxes(
    DWORD thread, std::vector<int> answers, std::function<void()> before_answer = {},
    std::chrono::seconds wait = std::chrono::seconds(30)) {
  return std::async(std::launch::async, [thread, answers, before_answer, wait] {
    std::vector<AnsweredBox> answered;
    HWND previous = nullptr;
    for (const int answer : answers) {
      const auto give_up = std::chrono::steady_clock::now() + wait;
      HWND box = nullptr;
      while (box == nullptr && std::chrono::steady_clock::now() < give_up) {
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM found) {
              wchar_t kind[16] = {};
              GetClassNameW(window, kind, 16);
              if (std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
              *reinterpret_cast<HWND*>(found) = window;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&box));
        if (box != nullptr && box == previous && IsWindow(previous)) box = nullptr;
        if (box == nullptr) Sleep(20);
      }
      if (box == nullptr) break;
      Sleep(100);  // the box finishes showing (and labelling its buttons)
      answered.push_back({TextOf(box), TextOf(GetDlgItem(box, 0xFFFF)),
                          TextOf(GetDlgItem(box, IDOK)), TextOf(GetDlgItem(box, IDCANCEL))});
      if (before_answer) before_answer();
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
      previous = box;
    }
    return answered;
  });
}

// The same for one box: its text; "" when none came.
std::future<std::string> AnswerMessageBox(DWORD thread, int answer) {
  return std::async(std::launch::async, [thread, answer] {
    const std::vector<AnsweredBox> boxes = AnswerMessageBoxes(thread, {answer}).get();
    return boxes.empty() ? std::string() : boxes.front().text;
  });
}

// The texts of the message boxes answered: "" for one that did not come.
std::vector<std::string> TextsOf(const std::vector<AnsweredBox>& boxes, std::size_t expected) {
  std::vector<std::string> texts(expected);
  for (std::size_t i = 0; i < boxes.size() && i < expected; ++i) texts[i] = boxes[i].text;
  return texts;
}

// The tooltip a tooltip window of this thread shows for `tool`, a child of `owner`; "" when
// none does.
std::string ToolTipOf(HWND owner, HWND tool) {
  struct Search {
    HWND owner, tool;
    std::string text;
  } search{owner, tool, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        auto& search = *reinterpret_cast<Search*>(found);
        wchar_t kind[32] = {};
        GetClassNameW(window, kind, 32);
        if (lstrcmpiW(kind, TOOLTIPS_CLASSW) != 0) return TRUE;
        wchar_t text[512] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = search.owner;
        info.uId = reinterpret_cast<UINT_PTR>(search.tool);
        info.lpszText = text;
        if (!SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
          return TRUE;
        }
        info.lpszText = text;
        SendMessageW(window, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        search.text = Utf8(text);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// The text of a cell of a list view.
std::string ListViewText(HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return Utf8(text);
}

std::vector<char> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// Another window or command holds the monster table's lock. An undo that waits for it in vain
// says so in Chinese and writes nothing; one that finds it held says so on the status line
// before it blocks, and undoes once the lock is let go.
TEST_F(BrowserWin32WindowTest, TheMonsterUndoSaysThatItWaitsForAnotherWrite) {
  // An earlier test's closed window may have left its WM_QUIT on this thread, which would end
  // the message box's own loop at once.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path server = root_ / "Server";
  std::filesystem::create_directories(server);
  const std::filesystem::path table = server / "Monster.DB";
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(
      table, paradox_writer::WriteTable(browser::testing::FixtureParadoxTable())));
  const std::vector<char> before = FileBytes(table);
  // A change the command line made: the journal is shared.
  server_tables::SetFieldValue(table, {4, 172, std::nullopt});
  const std::vector<char> changed = FileBytes(table);
  PicturesWindow& window = Start(folder_);
  ASSERT_TRUE(window.monsters().OpenTable(table));
  const HWND pane = Control(kMonsterPane), undo = GetDlgItem(pane, kUndoButton);
  ASSERT_TRUE(IsWindowEnabled(undo));
  const HWND status = Control(kStatusText);
  const std::string waiting =
      "另一个窗口或命令正在写入怪物表 Monster.DB，等待它结束（最多 10 秒）…";
  const auto click_undo = [&] {
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kUndoButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(undo));
  };

  {
    browser::testing::TableLockHolder other(table);
    ASSERT_TRUE(other.taken());
    std::atomic<bool> waiting_shown{false};
    other.ReleaseWhen(
        [&] {
          if (TextWithoutMessage(status) == waiting) waiting_shown = true;
          return false;  // held past the writer's patience
        },
        server_tables::kWaitForAnotherWrite + std::chrono::seconds(3));
    // The undo's question, then its refusal.
    std::future<std::vector<AnsweredBox>> boxes =
        AnswerMessageBoxes(GetCurrentThreadId(), {IDOK, IDOK});
    click_undo();
    EXPECT_TRUE(waiting_shown);
    const std::vector<std::string> texts = TextsOf(boxes.get(), 2);
    const std::string refusal =
        "等了 10 秒，另一个窗口或命令仍在写入怪物表 Monster.DB，未写入任何内容，"
        "请等它结束后再试";
    EXPECT_EQ(texts[1].rfind(refusal + "\n\n详细信息：\n", 0), 0u) << texts[1];
    EXPECT_GT(texts[1].size(), (refusal + "\n\n详细信息：\n").size()) << texts[1];
  }
  EXPECT_EQ(FileBytes(table), changed);
  EXPECT_EQ(server_tables::JournalChanges(table).size(), 1u);

  {
    browser::testing::TableLockHolder other(table);
    ASSERT_TRUE(other.taken());
    std::atomic<bool> waiting_shown{false};
    other.ReleaseWhen(
        [&] {
          waiting_shown = TextWithoutMessage(status) == waiting;
          return waiting_shown.load();
        },
        std::chrono::seconds(5));
    std::future<std::string> question = AnswerMessageBox(GetCurrentThreadId(), IDOK);
    click_undo();
    EXPECT_NE(question.get(), "");
    other.Join();
    EXPECT_TRUE(waiting_shown);
  }
  EXPECT_EQ(Status().rfind("已撤销：「骷髅」（第 4 条）的外观代码由 172 恢复为 176。", 0), 0u)
      << Status();
  EXPECT_EQ(FileBytes(table), before);
  EXPECT_FALSE(IsWindowEnabled(undo));
}

// Undo of a change another program overwrote asks first: no writes nothing, yes puts the old
// code back over the other program's.
TEST_F(BrowserWin32WindowTest, TheMonsterUndoOfAnOverwrittenChangeAsksFirst) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path server = root_ / "Server";
  std::filesystem::create_directories(server);
  const std::filesystem::path table = server / "Monster.DB";
  const std::vector<std::uint8_t> before =
      paradox_writer::WriteTable(browser::testing::FixtureParadoxTable());
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(table, before));
  server_tables::SetFieldValue(table, {4, 172, std::nullopt});
  // Another program writes 99 over the change.
  std::vector<std::uint8_t> overwritten = before;
  const std::vector<std::uint8_t> field = paradox_writer::FieldBytes(99, 2);
  std::copy(
      field.begin(), field.end(),
      overwritten.begin() + static_cast<std::ptrdiff_t>(browser::testing::FixtureCodeOffset(4)));
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(table, overwritten));
  PicturesWindow& window = Start(folder_);
  ASSERT_TRUE(window.monsters().OpenTable(table));
  const HWND pane = Control(kMonsterPane), undo = GetDlgItem(pane, kUndoButton);
  const std::string question =
      "怪物表 Monster.DB 中「骷髅」（第 4 条）的外观代码上次由 176 改为 172，之后已被别的程序"
      "改为 99。\n仍要恢复为 176 吗？（会先备份整个怪物表，其中保留 99）";
  // 撤销 to the undo's question, then `answer` to the one about the overwritten change.
  const auto undo_answering = [&](int answer) {
    std::future<std::vector<AnsweredBox>> boxes =
        AnswerMessageBoxes(GetCurrentThreadId(), {IDOK, answer});
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kUndoButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(undo));
    return TextsOf(boxes.get(), 2).back();
  };

  EXPECT_EQ(undo_answering(IDNO), question);
  EXPECT_EQ(FileBytes(table), std::vector<char>(overwritten.begin(), overwritten.end()));
  EXPECT_EQ(server_tables::JournalChanges(table).size(), 1u);

  EXPECT_EQ(undo_answering(IDYES), question);
  EXPECT_EQ(FileBytes(table), std::vector<char>(before.begin(), before.end()));
  EXPECT_TRUE(server_tables::JournalChanges(table).empty());
  EXPECT_EQ(Status().rfind("已撤销：「骷髅」（第 4 条）的外观代码由 99 恢复为 176。", 0), 0u)
      << Status();
  EXPECT_FALSE(IsWindowEnabled(undo));
}

// The 物品 switch shows the item archives, the item pane and the strip in the monster pane's
// and the wearers' place, and back. There, undo of a Looks change another program overwrote
// asks first: no writes nothing, yes puts the old Looks back over the other program's.
TEST_F(BrowserWin32WindowTest, TheItemViewUndoesAnOverwrittenLooksOnlyWhenAgreed) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path items = root_ / "Items";
  ASSERT_TRUE(browser::testing::WriteItemFixture(items));
  const std::filesystem::path table = items / "StdItems.DB";
  const std::vector<char> before = FileBytes(table);
  server_tables::SetValueRequest set;
  set.position = 4;  // 斗笠, NULL
  set.code = 7;
  server_tables::SetFieldValue(table, server_tables::TableSubject::Items, set);
  // Another program writes 9 over the change.
  std::vector<std::uint8_t> overwritten(before.begin(), before.end());
  const std::vector<std::uint8_t> field = paradox_writer::NumberBytes(9.0);
  std::copy(
      field.begin(), field.end(),
      overwritten.begin() + static_cast<std::ptrdiff_t>(browser::testing::FixtureLooksOffset(4)));
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(table, overwritten));

  PicturesWindow& window = Start(items / "Data");
  ASSERT_TRUE(IsWindowVisible(Control(kMonsterPane)));
  ASSERT_FALSE(IsWindowVisible(Control(kItemPane)));
  window.ShowItems(true);
  EXPECT_TRUE(IsWindowVisible(Control(kItemPane)));
  EXPECT_TRUE(IsWindowVisible(Control(kItemPicturesStrip)));
  EXPECT_FALSE(IsWindowVisible(Control(kMonsterPane)));
  EXPECT_FALSE(IsWindowVisible(Control(kMonsterWearersText)));
  EXPECT_EQ(TextOf(Control(kArchivesHeading)), "物品图库");
  EXPECT_EQ(ListItem(Control(kArchiveList), 0).rfind("Items", 0), 0u)
      << ListItem(Control(kArchiveList), 0);
  EXPECT_EQ(SendMessageW(Control(kItemsSwitch), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(Control(kTableCombo)));  // item Looks use no code table

  ASSERT_TRUE(window.items().OpenTable(table));
  const HWND pane = Control(kItemPane), undo = GetDlgItem(pane, kItemUndoButton);
  ASSERT_TRUE(IsWindowEnabled(undo));
  const auto undo_answering = [&](int answer) {
    std::future<std::vector<AnsweredBox>> boxes =
        AnswerMessageBoxes(GetCurrentThreadId(), {IDOK, answer});
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kItemUndoButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(undo));
    return TextsOf(boxes.get(), 2).back();
  };
  const std::string question = undo_answering(IDNO);
  EXPECT_NE(question.find("「斗笠」（第 4 条）"), std::string::npos) << question;
  EXPECT_NE(question.find("9"), std::string::npos) << question;
  EXPECT_EQ(FileBytes(table), std::vector<char>(overwritten.begin(), overwritten.end()));
  EXPECT_EQ(undo_answering(IDYES), question);
  EXPECT_EQ(FileBytes(table), before);
  EXPECT_FALSE(IsWindowEnabled(undo));

  window.ShowItems(false);
  EXPECT_TRUE(IsWindowVisible(Control(kMonsterPane)));
  EXPECT_FALSE(IsWindowVisible(Control(kItemPane)));
  EXPECT_FALSE(IsWindowVisible(Control(kItemPicturesStrip)));
  EXPECT_EQ(TextOf(Control(kArchivesHeading)), "怪物图库");
  EXPECT_TRUE(IsWindowEnabled(Control(kTableCombo)));
}

// The undo button names the change it reverts, one the command line made; 撤销 asks first,
// saying so: 取消 writes nothing, 撤销 undoes.
TEST_F(BrowserWin32WindowTest, TheMonsterUndoNamesItsChangeAndAsksFirst) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path server = root_ / "Server";
  std::filesystem::create_directories(server);
  const std::filesystem::path table = server / "Monster.DB";
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(
      table, paradox_writer::WriteTable(browser::testing::FixtureParadoxTable())));
  const std::vector<char> before = FileBytes(table);
  server_tables::SetFieldValue(table, {4, 172, std::nullopt});
  const std::vector<char> changed = FileBytes(table);
  PicturesWindow& window = Start(folder_);
  ASSERT_TRUE(window.monsters().OpenTable(table));
  const HWND pane = Control(kMonsterPane), undo = GetDlgItem(pane, kUndoButton);
  EXPECT_EQ(ToolTipOf(pane, undo), "撤销：骷髅 176 → 172");
  const auto undo_answering = [&](int answer) {
    std::future<std::vector<AnsweredBox>> boxes =
        AnswerMessageBoxes(GetCurrentThreadId(), {answer});
    SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kUndoButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(undo));
    const std::vector<AnsweredBox> answered = boxes.get();
    return answered.empty() ? AnsweredBox{} : answered.front();
  };

  const AnsweredBox question = undo_answering(IDCANCEL);
  EXPECT_EQ(question.title, "撤销");
  EXPECT_EQ(question.text,
            "把「骷髅」（第 4 条）的外观代码由 172 恢复为 176？\n撤销前会先备份整个怪物表。\n"
            "这次修改不是在此窗口中做的（来自命令行或另一个窗口）。");
  EXPECT_EQ(std::make_pair(question.ok, question.cancel),
            std::make_pair(std::string("撤销"), std::string("取消")));
  EXPECT_EQ(FileBytes(table), changed);
  EXPECT_EQ(server_tables::JournalChanges(table).size(), 1u);
  EXPECT_TRUE(IsWindowEnabled(undo));

  EXPECT_EQ(undo_answering(IDOK).text, question.text);
  EXPECT_EQ(FileBytes(table), before);
  EXPECT_TRUE(server_tables::JournalChanges(table).empty());
  EXPECT_EQ(Status().rfind("已撤销：「骷髅」（第 4 条）的外观代码由 172 恢复为 176。", 0), 0u)
      << Status();
  EXPECT_FALSE(IsWindowEnabled(undo));
  EXPECT_EQ(ToolTipOf(pane, undo), "");
}

// Another program changes the open monster table: within a few seconds the list shows it, the
// chosen monster still chosen, and the status line says why; but not while a message box of
// the window is up, whose own loop runs the window's timer too.
TEST_F(BrowserWin32WindowTest, TheMonsterListKeepsUpWithTheDiskButNotBehindAMessageBox) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path server = root_ / "Server";
  std::filesystem::create_directories(server);
  const std::filesystem::path table = server / "Monster.DB";
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(
      table, paradox_writer::WriteTable(browser::testing::FixtureParadoxTable())));
  server_tables::SetFieldValue(table, {4, 172, std::nullopt});
  PicturesWindow& window = Start(folder_);
  ASSERT_TRUE(window.monsters().OpenTable(table));
  const HWND pane = Control(kMonsterPane), list = GetDlgItem(pane, kMonsterList);
  const HWND undo = GetDlgItem(pane, kUndoButton);
  ASSERT_EQ(ListItem(list, 1), "2 鹿 10");
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kMonsterList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));

  // The undo's question stays up past the timer while the command line changes 鹿.
  std::string shown_behind_box;
  std::future<std::vector<AnsweredBox>> boxes =
      AnswerMessageBoxes(GetCurrentThreadId(), {IDCANCEL}, [&] {
        server_tables::SetFieldValue(table, {2, 170, std::nullopt});
        Sleep(3000);
        shown_behind_box = ListItem(list, 1);
      });
  SendMessageW(pane, WM_COMMAND, MAKEWPARAM(kUndoButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(undo));
  ASSERT_EQ(boxes.get().size(), 1u);
  EXPECT_EQ(shown_behind_box, "2 鹿 10");

  EXPECT_TRUE(PumpUntil([&] { return ListItem(list, 1).rfind("2 鹿 170", 0) == 0; }))
      << ListItem(list, 1);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Status(), "怪物表 Monster.DB 已被其他程序修改，已重新读取");
  EXPECT_EQ(ToolTipOf(pane, undo), "撤销：鹿 10 → 170");
}

// A table another program leaves unreadable is said once in a box; the next readings again
// that fail the same way say so on the status line only.
TEST_F(BrowserWin32WindowTest, AnUnreadableTableOnDiskIsSaidInABoxOnce) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path server = root_ / "Server";
  std::filesystem::create_directories(server);
  const std::filesystem::path table = server / "Monster.DB";
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(
      table, paradox_writer::WriteTable(browser::testing::FixtureParadoxTable())));
  PicturesWindow& window = Start(folder_);
  ASSERT_TRUE(window.monsters().OpenTable(table));
  const HWND list = GetDlgItem(Control(kMonsterPane), kMonsterList);

  std::future<std::string> first = AnswerMessageBox(GetCurrentThreadId(), IDOK);
  ASSERT_TRUE(browser::testing::WriteFixtureBytes(table, std::vector<std::uint8_t>(300, 0x5A)));
  ASSERT_TRUE(PumpUntil(
      [&] { return first.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  const std::string refusal = first.get();
  ASSERT_NE(refusal, "");
  const std::string sentence = refusal.substr(0, refusal.find("\n\n"));
  EXPECT_EQ(Status(), sentence);

  // Several more ticks of the timer: no box.
  std::future<std::vector<AnsweredBox>> more =
      AnswerMessageBoxes(GetCurrentThreadId(), {IDOK}, {}, std::chrono::seconds(5));
  EXPECT_TRUE(PumpUntil(
      [&] { return more.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_TRUE(more.get().empty());
  EXPECT_EQ(Status(), sentence);
  EXPECT_EQ(ListItem(list, 1), "2 鹿 10");  // the table read last stays shown
}

// The same for the open item table, with the item view shown.
TEST_F(BrowserWin32WindowTest, TheItemListKeepsUpWithTheDisk) {
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const std::filesystem::path items = root_ / "Items";
  ASSERT_TRUE(browser::testing::WriteItemFixture(items));
  const std::filesystem::path table = items / "StdItems.DB";
  PicturesWindow& window = Start(items / "Data");
  window.ShowItems(true);
  ASSERT_TRUE(window.items().OpenTable(table));
  const HWND pane = Control(kItemPane), list = GetDlgItem(pane, kItemList);
  const HWND undo = GetDlgItem(pane, kItemUndoButton);
  EXPECT_EQ(ToolTipOf(pane, undo), "");
  window.items().session().Select(3);  // 屠龙
  ASSERT_EQ(ListViewText(list, 0, 3), "1");

  server_tables::SetValueRequest set;
  set.position = 1;  // 木剑
  set.code = 2;
  server_tables::SetFieldValue(table, server_tables::TableSubject::Items, set);
  EXPECT_TRUE(PumpUntil([&] { return ListViewText(list, 0, 3) == "2"; }));
  EXPECT_EQ(Status(), "物品表 StdItems.DB 已被其他程序修改，已重新读取");
  ASSERT_NE(window.items().session().selected(), nullptr);
  EXPECT_EQ(window.items().session().selected()->position, 3);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(ToolTipOf(pane, undo), "撤销：木剑 1 → 2");
}

}  // namespace
}  // namespace pelorin::win32::pictures
