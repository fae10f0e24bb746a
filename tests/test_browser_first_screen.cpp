// The browser's first screen: the path read on another thread while the window is built, and
// the wait, bounded, for the thumbnails of the cells on screen.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "browser/model/browser_model.h"
#include "browser/model/path_reading.h"
#include "browser/pictures/decoded_inbox.h"
#include "browser/state/path_text.h"
#include "browser_fixture.h"

namespace pelorin::browser {
namespace {

using namespace std::chrono_literals;

// Keeps the tasks the workers post without running them: only the wait takes decodes in.
class HeldTasks {
 public:
  PostToModelThread Poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  void RunAll() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

class CountingView : public BrowserView {
 public:
  void ArchiveListChanged() override {}
  void ArchiveShown() override {}
  void ThumbnailReady(std::int64_t index) override { ++thumbnails[index]; }
  void PictureReady(std::int64_t) override {}
  void SelectionChanged() override {}
  void ScrollTo(std::int64_t) override {}
  void TableChanged() override {}
  std::map<std::int64_t, int> thumbnails;  // how often each cell was said to be ready
};

class FirstScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pelorin-first-screen-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    testing::WriteFixtureFolder(folder_);
  }
  void TearDown() override {
    model_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  HeldTasks tasks_;
  CountingView view_;
  std::unique_ptr<BrowserModel> model_ =
      std::make_unique<BrowserModel>(view_, tasks_.Poster(), BrowserOptions{});
};

TEST(DecodedInbox, GivesUpAtItsDeadlineAndWakesWhenADecodeArrives) {
  DecodedInbox inbox;
  EXPECT_FALSE(inbox.WaitUntil(std::chrono::steady_clock::now() + 1ms));
  std::jthread worker([&] {
    for (int i = 0; i < 3; ++i) inbox.Put({{1, i}, kThumbnailSide, nullptr});
  });
  // Woken by the first arrival, far before this deadline.
  EXPECT_TRUE(inbox.WaitUntil(std::chrono::steady_clock::now() + 60s));
  worker.join();
  const std::vector<DecodedThumbnail> taken = inbox.TakeAll();
  ASSERT_EQ(taken.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)].key.index, i);
  EXPECT_TRUE(inbox.TakeAll().empty());
}

TEST_F(FirstScreenTest, TheWaitTakesInEveryThumbnailOnScreenAndTellsTheViewOnce) {
  ASSERT_EQ(model_->Open(folder_), std::nullopt);
  model_->SetVisibleRange({0, 12});
  // No posted task has run: the wait itself takes the decodes in.
  ASSERT_TRUE(model_->AwaitVisibleThumbnails(60s));
  for (std::int64_t index = 0; index < 12; ++index) {
    EXPECT_NE(model_->ThumbnailAt(index), nullptr) << index;
    EXPECT_EQ(view_.thumbnails[index], 1) << index;
  }
  // The tasks the workers posted meanwhile find nothing left to take in.
  tasks_.RunAll();
  for (std::int64_t index = 0; index < 12; ++index) EXPECT_EQ(view_.thumbnails[index], 1);
  EXPECT_EQ(model_->ThumbnailAt(4)->state, archive::SlotState::Empty);
}

TEST_F(FirstScreenTest, NothingOnScreenIsNothingToWaitFor) {
  EXPECT_TRUE(model_->AwaitVisibleThumbnails(0ms));  // no archive open
  ASSERT_EQ(model_->Open(folder_), std::nullopt);
  EXPECT_TRUE(model_->AwaitVisibleThumbnails(0ms));  // the grid has not said what it shows
  EXPECT_TRUE(view_.thumbnails.empty());
}

TEST_F(FirstScreenTest, APathReadOnAnotherThreadOpensAsTheModelWouldOpenIt) {
  struct Case {
    std::filesystem::path path;
    bool opens;
    std::size_t rows;
    std::int64_t slots;
  };
  const Case cases[] = {
      {folder_, true, 3, 30},                   // the first readable archive of the folder
      {folder_ / "empty", true, 0, 0},          // no archives and no Data folder
      {folder_ / "Mon2.wzx", true, 1, 25},      // one archive file
      {folder_ / "Mon3.wil", false, 0, 0},      // a file that is no archive
      {folder_ / "nothing-here", false, 0, 0},  // nothing at all
  };
  std::filesystem::create_directories(folder_ / "empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::future<PathRead> reading =
        std::async(std::launch::async, ReadPath, c.path, ArchiveSet::Monsters);
    BrowserModel direct(view_, tasks_.Poster(), BrowserOptions{});
    BrowserModel read_first(view_, tasks_.Poster(), BrowserOptions{});
    const std::optional<std::string> direct_problem = direct.Open(c.path);
    const std::optional<std::string> problem = read_first.Open(reading.get());
    EXPECT_EQ(problem.has_value(), !c.opens);
    EXPECT_EQ(problem, direct_problem);
    EXPECT_EQ(read_first.archives().size(), c.rows);
    EXPECT_EQ(read_first.slot_count(), c.slots);
    EXPECT_EQ(read_first.current_row(), direct.current_row());
    EXPECT_EQ(read_first.opened_path(), direct.opened_path());
  }
  EXPECT_EQ(ReadPath(folder_ / "nothing-here").problem,
            "无法打开 " + PathToUtf8(folder_ / "nothing-here") + "：没有这个文件或文件夹");
  // The unreadable Mon3 stays in the folder's list, marked so.
  ASSERT_EQ(
      model_->Open(std::async(std::launch::async, ReadPath, folder_, ArchiveSet::Monsters).get()),
      std::nullopt);
  EXPECT_EQ(model_->current_row(), 0u);
  EXPECT_FALSE(model_->archives()[2].readable());
  EXPECT_NE(model_->archives()[2].failure.kind, archive::FailureKind::None);
}

}  // namespace
}  // namespace pelorin::browser
