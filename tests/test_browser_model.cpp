/*
 * Drives the browser model against a written fixture folder of monster archives and a code table,
 * with a view that records every notification and a pump that runs the workers' posted tasks on
 * the test thread. Worker results reach the model only while RunUntil is running, so every check
 * of counted pictures, thumbnails or full pictures waits on it first. Each test builds its model
 * with OpenFixture or directly on another path. TearDown drops the model before deleting the
 * folder. The last two tests cover the remembered state's round trip through a map store and the
 * choice of a starting path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "browser/model/browser_model.h"
#include "browser/state/path_text.h"
#include "browser/state/remembered_state.h"
#include "browser/texts/texts.h"
#include "browser_fixture.h"
#include "support/map_settings_store.h"

namespace pelorin::browser {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tasks the workers post, run when the test says so: the test thread is the model's thread.
class TaskPump {
 public:
  // The poster keeps a pointer to this pump, so the pump must outlive the model. The fixture
  // declares pump_ before model_, which makes it so.
  PostToModelThread Poster() {
    return [this](std::function<void()> task) {
      // Workers post from their own threads, so each push takes the lock.
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  // Runs posted tasks until `done` holds; false after ten seconds without it.
  bool RunUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty()) {
          task = std::move(tasks_.front());
          tasks_.pop_front();
        }
      }
      if (task) {
        task();
      } else {
        // A short sleep when the queue is empty keeps the wait from spinning while workers are
        // still decoding.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    // The condition is checked before each task, so a condition that already holds returns true
    // without running anything.
    return true;
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// Counts or records every call, so a test can check what was reported and in what order, or that
// nothing was reported at all.
class RecordingView : public BrowserView {
 public:
  void ArchiveListChanged() override { ++list_changes; }
  void ArchiveShown() override { ++archives_shown; }
  void ThumbnailReady(std::int64_t index) override { thumbnails.push_back(index); }
  void PictureReady(std::int64_t index) override { pictures.push_back(index); }
  void SelectionChanged() override { ++selection_changes; }
  void ScrollTo(std::int64_t index) override { scrolled_to.push_back(index); }
  void TableChanged() override { ++table_changes; }
  void ArchiveEntryChanged(std::size_t row) override { entries_changed.push_back(row); }

  int list_changes = 0, archives_shown = 0, selection_changes = 0, table_changes = 0;
  std::vector<std::int64_t> thumbnails, pictures, scrolled_to;
  std::vector<std::size_t> entries_changed;
};

class BrowserModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name holds the random seed and the test's name, so tests never share a folder.
    // remove_all first clears whatever an earlier run left behind.
    folder_ = std::filesystem::temp_directory_path() /
              ("pelorin-browser-model-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    testing::WriteFixtureFolder(folder_);
  }
  void TearDown() override {
    model_.reset();  // closes the archives, which Windows will not delete while open
    std::filesystem::remove_all(folder_);
  }

  BrowserModel& OpenFixture() {
    model_ = std::make_unique<BrowserModel>(view_, pump_.Poster(), BrowserOptions{});
    // These are EXPECT checks, not ASSERT, so a failed open still returns the model and the test's
    // own checks report what went wrong.
    EXPECT_EQ(model_->Open(folder_), std::nullopt);
    EXPECT_EQ(model_->LoadTable(folder_ / "fixture-table.txt"), std::nullopt);
    return *model_;
  }

  std::filesystem::path folder_;
  TaskPump pump_;
  RecordingView view_;
  // Declared last, so it is destroyed before view_ and pump_, which the model was given when it
  // was built.
  std::unique_ptr<BrowserModel> model_;
};

TEST_F(BrowserModelTest, OpensAFolderListsItsArchivesAndShowsTheFirstReadableOne) {
  BrowserModel& model = OpenFixture();
  ASSERT_EQ(model.archives().size(), 3u);
  std::vector<std::string> lines;
  for (const ArchiveListEntry& entry : model.archives()) lines.push_back(texts::ArchiveLine(entry));
  // Pictures and slots apart once counted (Mon1's slot 4 is empty); slots alone until then.
  EXPECT_EQ(lines[0], "Mon1  WIL 8 位 · 30 个位置");
  EXPECT_EQ(lines[1], "Mon2  WZL 8 位 · 25 个位置");
  // The reason in Chinese, naming the file without its folder.
  EXPECT_EQ(lines[2],
            "Mon3  无法读取：Mon3.wil 不是 WIL 图片文件（只有 14 字节，文件头就要 60 字节）");
  EXPECT_FALSE(model.archives()[2].readable());

  // Only archive 1's census is awaited. The check of row 0 that follows relies on the censuses
  // arriving in list order, which entries_changed confirms as 0, 1. The unreadable Mon3 gets no
  // census and no entry change.
  ASSERT_TRUE(pump_.RunUntil([&] { return model.archives()[1].census.has_value(); }));
  EXPECT_EQ(texts::ArchiveLine(model.archives()[0]), "Mon1  WIL 8 位 · 29 张图片 / 30 个位置");
  EXPECT_EQ(texts::ArchiveLine(model.archives()[1]), "Mon2  WZL 8 位 · 25 张图片 / 25 个位置");
  EXPECT_FALSE(model.archives()[2].census);
  EXPECT_THAT(view_.entries_changed, ElementsAre(0, 1));

  EXPECT_EQ(model.current_row(), std::optional<std::size_t>(0));
  EXPECT_EQ(model.current_archive_number(), 1);
  EXPECT_EQ(model.slot_count(), 30);
  EXPECT_EQ(model.table().name, "fixture-table.txt");
}

TEST_F(BrowserModelTest, VisibleCellsGetThumbnailsFromTheWorkers) {
  BrowserModel& model = OpenFixture();
  model.SetGridShape(5, 2);
  // A 5 by 2 grid shows cells 0 to 9, so exactly ten thumbnails are expected. Cell 4 is Mon1's
  // empty slot, and picture i is 8 + i wide.
  model.SetVisibleRange({0, 10});
  ASSERT_TRUE(pump_.RunUntil([&] { return model.cache().size() == 10; }));
  for (std::int64_t i = 0; i < 10; ++i) {
    const auto thumbnail = model.ThumbnailAt(i);
    ASSERT_NE(thumbnail, nullptr) << i;
    EXPECT_EQ(thumbnail->state, i == 4 ? archive::SlotState::Empty : archive::SlotState::Picture);
    if (i != 4) {
      EXPECT_EQ(thumbnail->full_width, 8 + i);
    }
  }
  // Cells off screen are not decoded.
  EXPECT_EQ(model.ThumbnailAt(25), nullptr);
  EXPECT_EQ(model.decodes_waiting(), 0u);
}

TEST_F(BrowserModelTest, ScrollingAwayDropsWaitingRequests) {
  BrowserModel& model = OpenFixture();
  model.SetVisibleRange({0, 30});
  model.SetVisibleRange({28, 30});
  // Whatever the workers had not yet taken of 0..27 is gone; only the two cells on screen wait.
  EXPECT_LE(model.decodes_waiting(), 2u);
  ASSERT_TRUE(pump_.RunUntil(
      [&] { return model.ThumbnailAt(28) != nullptr && model.ThumbnailAt(29) != nullptr; }));
}

TEST_F(BrowserModelTest, SelectionGivesTheCodeTheBlockAndTheFullPicture) {
  BrowserModel& model = OpenFixture();
  model.SetGridShape(5, 2);
  // Picture 13 lies in code 1's block 10 to 20, so frame 13 - 10 = 3. Its header is 8 + 13 = 21
  // wide with x offset -13.
  model.Select(13);
  ASSERT_TRUE(model.selected_code());
  EXPECT_EQ(model.selected_code()->code, 1);
  EXPECT_EQ(model.selected_code()->frame, 3);
  EXPECT_EQ(model.selected_code()->block, (IndexRange{10, 20}));
  EXPECT_EQ(model.AnimationFrames(), (IndexRange{10, 20}));
  ASSERT_TRUE(model.selected_header());
  EXPECT_EQ(model.selected_header()->width, 21);
  EXPECT_EQ(model.selected_header()->x, -13);
  EXPECT_THAT(view_.scrolled_to, ElementsAre(13));

  // The full picture comes through the pump like a thumbnail, but at its real width.
  ASSERT_TRUE(pump_.RunUntil([&] { return model.FullPicture(13) != nullptr; }));
  EXPECT_EQ(model.FullPicture(13)->width, 21);  // real size, not a thumbnail
  // Every frame of the animation arrives too.
  ASSERT_TRUE(pump_.RunUntil([&] {
    for (std::int64_t f = 10; f < 20; ++f) {
      if (!model.FullPicture(f)) return false;
    }
    return true;
  }));

  // With 5 columns, Down moves from 13 to 18. Two Rights reach 20, which lies in the next block,
  // code 2.
  model.PressKey(NavigationKey::Down);  // 5 columns
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(18));
  model.PressKey(NavigationKey::Right);
  model.PressKey(NavigationKey::Right);
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(20));
  EXPECT_EQ(model.selected_code()->code, 2);
  // A full picture of the old block is no longer held.
  EXPECT_EQ(model.FullPicture(13), nullptr);
}

TEST_F(BrowserModelTest, AnotherTableGivesAnotherCode) {
  BrowserModel& model = OpenFixture();
  model.Select(13);
  // Under 720 all 30 of Mon1's slots form one block, code 0.
  ASSERT_TRUE(model.ChooseBuiltinTable("720"));
  EXPECT_EQ(model.table().name, "720");
  ASSERT_TRUE(model.selected_code());
  EXPECT_EQ(model.selected_code()->code, 0);
  EXPECT_EQ(model.selected_code()->block, (IndexRange{0, 30}));
  // An unknown name returns false and leaves the current table chosen.
  EXPECT_FALSE(model.ChooseBuiltinTable("no such table"));
  EXPECT_EQ(model.table().name, "720");
}

TEST_F(BrowserModelTest, PlayShowsThePicturesAroundTheSelectionOnOneStage) {
  BrowserModel& model = OpenFixture();
  // Mon1's slot 4 is empty: picture 2 plays 0..3, placed by their offsets (x -i, y i).
  model.Select(2);
  EXPECT_EQ(model.AnimationFrames(), (IndexRange{0, 4}));
  EXPECT_EQ(model.play_stage(), (Stage{11, 12, 3, 0}));
  // Under the 720 table the block is all of Mon1, and the run goes on past the empty slot.
  ASSERT_TRUE(model.ChooseBuiltinTable("720"));
  model.Select(13);
  // The run starts after the empty slot 4 and goes on to the end of the block.
  EXPECT_EQ(model.AnimationFrames(), (IndexRange{5, 30}));
  // Selecting the empty slot itself gives no frames and an empty stage.
  model.Select(4);
  EXPECT_EQ(model.AnimationFrames(), (IndexRange{}));
  EXPECT_TRUE(model.play_stage().empty());
}

TEST_F(BrowserModelTest, GoToAnIndexOrACode) {
  BrowserModel& model = OpenFixture();
  EXPECT_EQ(model.GoTo("7"), std::nullopt);
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(7));

  // "#11" switches to Mon2 and selects the first picture of the code's block.
  EXPECT_EQ(model.GoTo("#11"), std::nullopt);  // Mon2, pictures 5..24
  EXPECT_EQ(model.current_archive_number(), 2);
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(5));
  EXPECT_EQ(model.selected_code()->code, 11);

  const auto problem = [&](std::string_view text) {
    const std::optional<GoToFailure> failure = model.GoTo(text);
    return failure ? std::optional<GoToProblem>(failure->problem) : std::nullopt;
  };
  EXPECT_EQ(problem("#20"), GoToProblem::ArchiveNotFound);  // Mon3 is unreadable
  EXPECT_EQ(problem("#31"), GoToProblem::CodeWithoutBlock);
  // A plain index is checked against the archive now shown, which is Mon2 with 25 slots, so 25 is
  // out of range.
  EXPECT_EQ(problem("25"), GoToProblem::IndexOutOfRange);
  EXPECT_EQ(texts::GoToProblemText(*model.GoTo("25")),
            "序号 25 超出了范围：Mon2 只有 25 个位置（0 到 24）");
  EXPECT_EQ(problem("abc"), GoToProblem::NotANumber);
  // A failed go-to leaves the selection where it was.
  EXPECT_EQ(model.current_archive_number(), 2);
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(5));
}

TEST_F(BrowserModelTest, ACodeBeyondItsArchiveSaysWhatItNeedsAndChangesNothing) {
  BrowserModel& model = OpenFixture();
  testing::WriteText(folder_ / "far.txt", "1: 0 10 20\n2: 0 5 40\n3: 0\n");
  ASSERT_EQ(model.LoadTable(folder_ / "far.txt"), std::nullopt);
  model.Select(13);
  const int selections = view_.selection_changes, shown = view_.archives_shown;

  // The failing go-to names the picture the code needs and the slots Mon2 has. The view counters
  // compared just below show that no notification was sent.
  const std::optional<GoToFailure> failure = model.GoTo("#12");  // Mon2 has 25 slots
  ASSERT_TRUE(failure);
  EXPECT_EQ(texts::GoToProblemText(*failure), "代码 12 需要 Mon2 的第 40 张，该图库只有 25 个位置");
  EXPECT_EQ(model.current_archive_number(), 1);
  EXPECT_EQ(model.selection(), std::optional<std::int64_t>(13));
  EXPECT_EQ(view_.selection_changes, selections);
  EXPECT_EQ(view_.archives_shown, shown);

  const std::optional<GoToFailure> unreadable = model.GoTo("#20");
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(texts::GoToProblemText(*unreadable),
            "代码 20 需要 Mon3，该图库不在当前文件夹中，或无法读取");
  EXPECT_EQ(model.current_archive_number(), 1);
  // The failures before it leave "#11" still able to switch archives.
  EXPECT_EQ(model.GoTo("#11"), std::nullopt);
  EXPECT_EQ(model.current_archive_number(), 2);
}

TEST_F(BrowserModelTest, AClientFolderOpensTheDataFolderBelowIt) {
  const auto root = folder_ / "client";
  std::filesystem::create_directories(root / "Sound");
  // The Data folder is found whatever the case of its name. opened_path keeps the spelling found
  // on disk.
  testing::WriteFixtureFolder(root / "dAtA");
  model_ = std::make_unique<BrowserModel>(view_, pump_.Poster(), BrowserOptions{});
  EXPECT_EQ(model_->Open(root), std::nullopt);
  EXPECT_EQ(model_->opened_path(), root / "dAtA");
  EXPECT_EQ(model_->archives().size(), 3u);
  EXPECT_EQ(model_->current_archive_number(), 1);
  EXPECT_EQ(texts::OpenedText(root, model_->opened_path()),
            "所选文件夹中没有怪物图库，已打开其中的 dAtA 文件夹：" + PathToUtf8(root / "dAtA"));
  // When the chosen folder is the one opened, the text is just its path.
  EXPECT_EQ(texts::OpenedText(folder_, folder_), PathToUtf8(folder_));
}

TEST_F(BrowserModelTest, ATableWithAMistakeSaysWhereAndKeepsTheOldTable) {
  BrowserModel& model = OpenFixture();
  testing::WriteText(folder_ / "bad.txt", "1: 0 10\n2: 0 x\n");
  const std::optional<TableFileError> error = model.LoadTable(folder_ / "bad.txt");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 2);
  EXPECT_GT(error->column, 0);
  EXPECT_EQ(texts::TableFileErrorText(*error),
            "代码表 bad.txt 第 2 行第 6 列：应为代码块的第一张图片序号、“-” 或行尾，而不是“x”");
  EXPECT_EQ(model.table().name, "fixture-table.txt");

  const auto missing = model.LoadTable(folder_ / "missing.txt");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->problem, TableFileProblem::CannotRead);
  EXPECT_EQ(texts::TableFileErrorText(*missing), "无法读取代码表 missing.txt：文件或文件夹不存在");
  // The remembered-table message gives the full path, where the read error above names only the
  // file.
  EXPECT_EQ(texts::RememberedTableFailedText(*missing, "720"),
            "上次载入的代码表 " + PathToUtf8(folder_ / "missing.txt") + " 已不存在，现用 720 表");
}

TEST_F(BrowserModelTest, OpensOneArchiveFileAndRefusesWhatIsNeither) {
  model_ = std::make_unique<BrowserModel>(view_, pump_.Poster(), BrowserOptions{});
  // A single archive file opens alone. Its number, 2, follows Mon2's name.
  EXPECT_EQ(model_->Open(folder_ / "Mon2.wzx"), std::nullopt);
  ASSERT_EQ(model_->archives().size(), 1u);
  EXPECT_EQ(model_->current_archive_number(), 2);
  EXPECT_EQ(model_->slot_count(), 25);

  const auto problem = model_->Open(folder_ / "nothing-here");
  ASSERT_TRUE(problem);
  EXPECT_THAT(*problem, HasSubstr("nothing-here"));
  // A failed Open keeps what was shown before.
  EXPECT_EQ(model_->current_archive_number(), 2);  // still showing what was open

  const auto broken = model_->Open(folder_ / "Mon3.wil");
  ASSERT_TRUE(broken);
  // The path once, then the reason in Chinese.
  EXPECT_EQ(*broken, "无法打开 " + PathToUtf8(folder_ / "Mon3.wil") +
                         "：不是 WIL 图片文件（只有 14 字节，文件头就要 60 字节）");
}

TEST_F(BrowserModelTest, AFolderWithoutArchivesShowsNothing) {
  model_ = std::make_unique<BrowserModel>(view_, pump_.Poster(), BrowserOptions{});
  const auto empty = folder_ / "empty";
  std::filesystem::create_directories(empty);
  // A folder without archives opens without error but shows nothing, and any go-to reports
  // NoArchive.
  EXPECT_EQ(model_->Open(empty), std::nullopt);
  EXPECT_TRUE(model_->archives().empty());
  EXPECT_EQ(model_->current_archive(), nullptr);
  ASSERT_TRUE(model_->GoTo("3"));
  EXPECT_EQ(model_->GoTo("3")->problem, GoToProblem::NoArchive);
}

using testing::MapStore;

TEST(RememberedState, RoundTripsAndIgnoresWhatIsMalformed) {
  MapStore store;
  RememberedState state;
  state.last_folder = std::filesystem::path(u8"/客户端/Data");
  state.placement = WindowPlacement{-20, 40, 1200, 800, true};
  state.table = "classic";
  state.table_file = std::filesystem::path(u8"/客户端/我的表.txt");
  SaveRememberedState(store, state);
  const RememberedState loaded = LoadRememberedState(store);
  EXPECT_EQ(loaded.last_folder, state.last_folder);
  EXPECT_EQ(loaded.placement, state.placement);
  EXPECT_EQ(loaded.table, state.table);
  EXPECT_EQ(loaded.table_file, state.table_file);

  // A built-in table chosen later forgets the file.
  state.table_file.reset();
  SaveRememberedState(store, state);
  EXPECT_FALSE(LoadRememberedState(store).table_file);
  EXPECT_EQ(LoadRememberedState(store).table, "classic");

  // A width that is not a number, or is zero, drops the whole placement, not just that one field.
  store.values["window/width"] = "12x";
  EXPECT_FALSE(LoadRememberedState(store).placement);
  store.values["window/width"] = "0";
  EXPECT_FALSE(LoadRememberedState(store).placement);
  EXPECT_FALSE(LoadRememberedState(MapStore{}).last_folder);
}

TEST(RememberedState, StartsOnTheCommandLineElseAFolderThatStillExists) {
  RememberedState remembered;
  remembered.last_folder = std::filesystem::temp_directory_path();
  // A path from the command line wins even when it does not exist. Otherwise the remembered folder
  // is used only while it exists.
  EXPECT_EQ(StartPath(std::filesystem::path("/given"), remembered),
            std::filesystem::path("/given"));
  EXPECT_EQ(StartPath(std::nullopt, remembered), remembered.last_folder);
  remembered.last_folder = "/no/such/folder/anywhere";
  EXPECT_EQ(StartPath(std::nullopt, remembered), std::nullopt);
  EXPECT_EQ(StartPath(std::nullopt, RememberedState{}), std::nullopt);
}

}  // namespace
}  // namespace pelorin::browser
