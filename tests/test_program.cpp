// ProgramMain from start to end over a window layer without windows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "app/platform.h"
#include "program/program.h"
#include "app/runtime.h"
#include "support/fake_window_layer.h"

namespace pelorin {
namespace {

#if PELORIN_X87 && !PELORIN_WINDOWS
unsigned short X87ControlWord() {
  unsigned short word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
void SetX87ControlWord(unsigned short word) { asm volatile("fldcw %0" : : "m"(word)); }
#endif

TEST(ProgramMain, RunsTheStartUpInOrderAndEndsWithZero) {
#if PELORIN_WINDOWS
  GTEST_SKIP() << "the created event would start the Windows shell";
#else
  // The website opener is looked up on PATH; here there is none, so nothing opens.
  const std::filesystem::path emptyFolder =
      std::filesystem::temp_directory_path() / "pelorin-no-opener";
  std::filesystem::create_directories(emptyFolder);
  setenv("PATH", emptyFolder.c_str(), 1);
  std::filesystem::current_path(emptyFolder);

  testing::FakeWindowLayer layer;
  bool exitRoutineRegistered = false;
  unsigned short controlWordInLoop = 0;
  layer.whileLooping = [&] {
    exitRoutineRegistered = Runtime::Current()->HasExitRoutine();
#if PELORIN_X87
    controlWordInLoop = X87ControlWord();
#endif
    layer.windowExists = false;
    Runtime::Current()->WindowDestroyed();
  };
#if PELORIN_X87
  SetX87ControlWord(0x027F);  // 53-bit precision, as some start-up code leaves it
#endif
  InstallWindowLayer(layer);
  EXPECT_EQ(ProgramMain(), 0);

  EXPECT_TRUE(exitRoutineRegistered);
#if PELORIN_X87
  EXPECT_EQ(controlWordInLoop & 0x0F3F, 0x033F)
      << std::hex << controlWordInLoop << ": 64-bit precision, nearest, all masked";
#endif
  const std::vector<std::string>& calls = layer.calls;
  auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  EXPECT_LT(at("CreateMainWindow"), at("ShowMainWindow"));
  EXPECT_LT(at("ShowMainWindow"), at("RunMessageLoop"));
  EXPECT_EQ(layer.postedQuit, 0);
  EXPECT_EQ(EndProcessing(Runtime::Current()->QuitCode()), 0);
  // The current directory is the folder that holds the test program.
  EXPECT_EQ(std::filesystem::current_path(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path());
#endif
}

}  // namespace
}  // namespace pelorin
