// Starting programs on Linux: small opener scripts in a temporary folder stand in for the real
// opener, and /proc shows what became of the processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/maker_texts.h"
#include "link/launch.h"
#include "link/website.h"
#include "link/website_command.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Polls until the condition holds; false if it still does not after a generous time. Only ever
// used to wait for something that must happen, never to time anything.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

struct ProcessInfo {
  pid_t pid;
  char state;
  pid_t parent;
};

// From /proc/<pid>/stat; the name in parentheses may itself hold blanks and parentheses.
std::optional<ProcessInfo> ReadProcess(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream rest(stat.substr(nameEnd + 1));
  ProcessInfo info{pid, '?', 0};
  rest >> info.state >> info.parent;
  if (!rest) return std::nullopt;
  return info;
}

std::vector<ProcessInfo> ChildrenOfThisProcess() {
  std::vector<ProcessInfo> children;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::optional<ProcessInfo> info = ReadProcess(std::stoi(name));
    if (info && info->parent == getpid()) children.push_back(*info);
  }
  return children;
}

std::string Describe(const std::vector<ProcessInfo>& processes) {
  std::string text;
  for (const ProcessInfo& p : processes) {
    text += std::to_string(p.pid) + " in state " + p.state + "; ";
  }
  return text;
}

// Runs the call with this process's standard output and error sent to a file; gives what was
// written there.
std::string OutputOf(const fs::path& file, const std::function<void()>& call) {
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(STDOUT_FILENO);
  const int savedErr = dup(STDERR_FILENO);
  const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(capture, STDOUT_FILENO);
  dup2(capture, STDERR_FILENO);
  close(capture);
  call();
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  return ReadFile(file);
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pelorin-launch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    const char* path = getenv("PATH");
    savedPath_ = path ? std::optional<std::string>(path) : std::nullopt;
    savedFolder_ = fs::current_path();
    setenv("PATH", bin_.c_str(), 1);
  }

  void TearDown() override {
    if (dir_.empty()) return;
    // Openers that were meant to outlive the call write their process number to a .pid file.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() != ".pid") continue;
      const std::string pid = ReadFile(entry.path());
      if (!pid.empty()) kill(static_cast<pid_t>(std::stoi(pid)), SIGKILL);
    }
    fs::current_path(savedFolder_);
    if (savedPath_) {
      setenv("PATH", savedPath_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
    fs::remove_all(dir_);

    // Whatever the call started, the calculator is left with no child of its own: no zombie, no
    // intermediate process, no opener still attached to it.
    EXPECT_EQ(Describe(ChildrenOfThisProcess()), "");
  }

  // Writes an executable opener script into the folder on PATH. $DIR in the body is the test's
  // folder; the script finds its own tools on the system's usual PATH.
  fs::path WriteOpener(const std::string& name, const std::string& body,
                       fs::perms perms = fs::perms::owner_all) {
    const fs::path path = bin_ / name;
    std::ofstream(path) << "#!/bin/sh\nPATH=/usr/bin:/bin\nDIR='" << dir_.string() << "'\n"
                        << body << "\n";
    fs::permissions(path, perms);
    return path;
  }

  // An opener that writes the number of its arguments and then each argument on a line of its
  // own into <name>.args, through a temporary file so the record is whole once it is there.
  void WriteRecorder(const std::string& name) {
    const std::string record = "\"$DIR/" + name + ".tmp\"";
    WriteOpener(name, "printf '%s\\n' \"$#\" \"$@\" > " + record + "\nmv " + record + " \"$DIR/" +
                          name + ".args\"");
  }

  fs::path dir_;
  fs::path bin_;
  std::optional<std::string> savedPath_;
  fs::path savedFolder_;
};

TEST_F(Launch, HandsTheOpenerTheRestOfTheLineAsOneArgumentWithoutAShell) {
  WriteRecorder("recorder");
  struct Case {
    std::string commandLine;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"recorder http://a.test/page?x=1&y=2", {"http://a.test/page?x=1&y=2"}},
      {"recorder http://a.test/;touch INJECTED", {"http://a.test/;touch INJECTED"}},
      {"recorder $(touch INJECTED) `touch INJECTED` *", {"$(touch INJECTED) `touch INJECTED` *"}},
      {"recorder 'a b'  \"c\"", {"'a b'  \"c\""}},
      {"recorder", {}},
  };
  fs::current_path(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    fs::remove(dir_ / "recorder.args");
    ASSERT_TRUE(LaunchCommandLine(c.commandLine, true));
    std::vector<std::string> expected{std::to_string(c.arguments.size())};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(Lines(ReadFile(dir_ / "recorder.args")), expected);
  }
  EXPECT_FALSE(fs::exists(dir_ / "INJECTED"));
}

TEST_F(Launch, OpenerGetsQuietStandardStreamsAndASessionOfItsOwn) {
  WriteOpener("streams",
              "in=$(readlink /proc/$$/fd/0) out=$(readlink /proc/$$/fd/1)\n"
              "err=$(readlink /proc/$$/fd/2) session=$(cut -d' ' -f6 /proc/$$/stat)\n"
              "[ \"$session\" = \"$$\" ] && session=own-session\n"
              "printf '%s\\n' \"$in\" \"$out\" \"$err\" \"$session\" > \"$DIR/streams.tmp\"\n"
              "mv \"$DIR/streams.tmp\" \"$DIR/streams.txt\"");
  ASSERT_TRUE(LaunchCommandLine("streams http://a.test/", true));
  EXPECT_EQ(Lines(ReadFile(dir_ / "streams.txt")),
            (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null", "own-session"}));
}

TEST_F(Launch, WaitTrueReturnsOnlyAfterTheOpenerEnded) {
  // Longer than the one second that wait false allows, so a bounded wait would be caught here.
  WriteOpener("slow", "sleep 2\n: > \"$DIR/slow.ended\"");
  EXPECT_TRUE(LaunchCommandLine("slow http://a.test/", true));
  EXPECT_TRUE(fs::exists(dir_ / "slow.ended"));
}

TEST_F(Launch, OpenerThatNeverEndsIsLeftRunningAfterAboutASecond) {
  WriteOpener("forever",
              "echo $$ > \"$DIR/forever.tmp\"\n"
              "mv \"$DIR/forever.tmp\" \"$DIR/forever.pid\"\n"
              "exec sleep 600");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(LaunchCommandLine("forever http://a.test/", false));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 1s) << "the call gives the opener a second to settle";

  ASSERT_TRUE(Eventually([&] { return fs::exists(dir_ / "forever.pid"); }));
  const pid_t opener = std::stoi(ReadFile(dir_ / "forever.pid"));
  std::optional<ProcessInfo> info = ReadProcess(opener);
  ASSERT_TRUE(info.has_value()) << "the opener is not stopped by the launch";
  EXPECT_NE(info->state, 'Z');
  EXPECT_NE(info->parent, getpid());
}

TEST_F(Launch, OpenerThatEndsAfterTheWaitLeavesNoZombie) {
  WriteOpener("late",
              "echo $$ > \"$DIR/late.tmp\"\nmv \"$DIR/late.tmp\" \"$DIR/late.id\"\n"
              "sleep 2");
  EXPECT_TRUE(LaunchCommandLine("late http://a.test/", false));
  ASSERT_TRUE(Eventually([&] { return fs::exists(dir_ / "late.id"); }));
  const pid_t opener = std::stoi(ReadFile(dir_ / "late.id"));
  // Once it has ended it is either gone or a zombie of the system's reaper, never of ours.
  ASSERT_TRUE(Eventually([&] {
    std::optional<ProcessInfo> info = ReadProcess(opener);
    return !info || info->state == 'Z';
  }));
  std::optional<ProcessInfo> info = ReadProcess(opener);
  if (info) {
    EXPECT_NE(info->parent, getpid());
  }
}

TEST_F(Launch, WhatCannotBeStartedGivesFalseAndSaysNothing) {
  WriteOpener("not-executable", ": > \"$DIR/ran\"", fs::perms::owner_read | fs::perms::owner_write);
  // Executable, but without an interpreter line: it must not be handed to a shell either.
  std::ofstream(bin_ / "no-interpreter") << "touch \"" << (dir_ / "ran").string() << "\"\n";
  fs::permissions(bin_ / "no-interpreter", fs::perms::owner_all);
  fs::create_directory(bin_ / "a-folder");

  const std::vector<std::string> commandLines = {
      "no-such-opener http://a.test/",
      "/nonexistent/opener http://a.test/",
      "not-executable http://a.test/",
      "no-interpreter http://a.test/",
      "a-folder http://a.test/",
      "",
      " http://a.test/",
  };
  for (bool wait : {false, true}) {
    for (const std::string& commandLine : commandLines) {
      SCOPED_TRACE(commandLine + (wait ? " (wait)" : ""));
      bool started = true;
      const std::string output =
          OutputOf(dir_ / "output", [&] { started = LaunchCommandLine(commandLine, wait); });
      EXPECT_FALSE(started);
      EXPECT_EQ(output, "");
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "ran"));
}

TEST_F(Launch, NeverStartsAnOpenerPlantedInTheCurrentFolder) {
  // "planted" lies only in the current folder; "opener" lies there and in the folder on PATH,
  // where it records that the real one ran.
  const fs::path here = dir_ / "here";
  fs::create_directory(here);
  for (const char* name : {"planted", "opener"}) {
    std::ofstream(here / name) << "#!/bin/sh\n: > '" << (dir_ / "planted-ran").string() << "'\n";
    fs::permissions(here / name, fs::perms::owner_all);
  }
  WriteOpener("opener", ": > \"$DIR/real-ran\"");
  fs::current_path(here);

  // Every way a PATH can name the current folder: empty entries anywhere, ".", a relative name.
  const std::string bin = bin_.string();
  const std::vector<std::string> searchPaths = {
      bin, bin + ":", ":" + bin, bin + "::/nonexistent", ".:" + bin, "../here:" + bin, "",
  };
  for (const std::string& searchPath : searchPaths) {
    SCOPED_TRACE("PATH=" + searchPath);
    setenv("PATH", searchPath.c_str(), 1);
    fs::remove(dir_ / "real-ran");
    EXPECT_FALSE(LaunchCommandLine("planted http://a.test/", true));
    const bool realOnPath = searchPath.find(bin) != std::string::npos;
    EXPECT_EQ(LaunchCommandLine("opener http://a.test/", true), realOnPath);
    EXPECT_EQ(fs::exists(dir_ / "real-ran"), realOnPath);
    EXPECT_FALSE(fs::exists(dir_ / "planted-ran"));
  }
}

TEST_F(Launch, BothHandlersOpenTheMakersWebsite) {
  const std::string opener(AddressOpener(ThisDesktop()));
  WriteOpener(opener, "printf '%s|%s\\n' \"$#\" \"$*\" >> \"$DIR/launches\"");

  OnWindowCreated();
  OnBannerMouseDown(80, 28, 1);
  OnBannerMouseDown(0, 0, 0);

  const std::string expected = "1|" + std::string(WebsiteAddress());
  std::vector<std::string> launches;
  Eventually([&] { return (launches = Lines(ReadFile(dir_ / "launches"))).size() >= 3; });
  EXPECT_EQ(launches, std::vector<std::string>(3, expected));
}

}  // namespace
}  // namespace pelorin
