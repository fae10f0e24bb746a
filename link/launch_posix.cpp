// Starting a program on POSIX systems.
//
// The program is started with posix_spawn: never through a shell, so nothing in the command line
// can become a command of its own. A bare program name is looked up in the absolute folders of
// PATH only; an empty or relative entry would mean the current folder, which the calculator sets
// to its own, so a file of that name placed beside the calculator is never started. Its standard
// input and outputs are /dev/null, it starts with default signal handling and an empty signal
// mask, and it gets a session of its own, so that a browser it leaves running is not tied to the
// terminal the calculator was started from.
//
// No zombie is left behind, without a SIGCHLD handler and without a thread. The calculator forks a
// short-lived intermediate copy of itself, which starts the opener and does the waiting: until the
// opener ends (wait true), or until it ends or one second has passed (wait false). The
// intermediate sleeps until the opener's end is signalled or the second is up, so an opener that
// ends at once costs no more than its own run. The intermediate reaps the opener if it ended and
// exits; the calculator reaps the intermediate before the call returns. An opener that is still
// running then passes to the system's reaper (init, or an ancestor that made itself a subreaper,
// such as the user's service manager), which collects it whenever it ends. The calculator itself
// has no child left once the call returns.
//
// The fork happens while other threads of the window toolkit may exist, so the intermediate makes
// only async-signal-safe calls, plus posix_spawn, which in glibc only maps a stack, blocks
// signals and clones: no allocation, no lock. Everything it needs, the program's path included, is
// prepared before the fork, and every signal stays blocked in the intermediate so that no handler
// of the calculator can run there.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "link/command_line.h"
#include "link/launch.h"

extern char** environ;

namespace pelorin {
namespace {

constexpr long kSettleMilliseconds = 1000;
// Where programs are looked for when PATH is not set at all.
constexpr char kDefaultSearchPath[] = "/usr/bin:/bin";

// Exit codes of the intermediate.
constexpr int kOpenerStarted = 0;
constexpr int kOpenerNotStarted = 127;

// The attributes and file actions of the spawn, made and destroyed in the calculator.
class SpawnSettings {
 public:
  SpawnSettings()
      : actionsMade_(posix_spawn_file_actions_init(&actions_) == 0),
        attributesMade_(posix_spawnattr_init(&attributes_) == 0),
        ready_(actionsMade_ && attributesMade_ && Configure()) {}
  ~SpawnSettings() {
    if (attributesMade_) posix_spawnattr_destroy(&attributes_);
    if (actionsMade_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  bool ready() const { return ready_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  bool Configure() {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#else
    flags |= POSIX_SPAWN_SETPGROUP;  // a group of its own where a new session cannot be had
#endif
    return posix_spawnattr_setflags(&attributes_, flags) == 0 &&
           posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
           OpenDevNull(STDIN_FILENO, O_RDONLY) && OpenDevNull(STDOUT_FILENO, O_WRONLY) &&
           OpenDevNull(STDERR_FILENO, O_WRONLY);
  }
  bool OpenDevNull(int fd, int mode) {
    return posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", mode, 0) == 0;
  }

  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool actionsMade_;
  bool attributesMade_;
  bool ready_;
};

long MillisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

// Waits until the child has ended (and reaps it), or until the time is up. SIGCHLD is blocked
// here, so its arrival stays pending between the look at the child and the sleep.
void WaitAtMost(pid_t child, long milliseconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  sigset_t childEnded;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  for (;;) {
    const pid_t ended = waitpid(child, nullptr, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) return;
    const long left = milliseconds - MillisecondsSince(start);
    if (left <= 0) return;
    const timespec timeout{left / 1000, (left % 1000) * 1'000'000};
    sigtimedwait(&childEnded, nullptr, &timeout);
  }
}

void WaitUntilEnded(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The body of the intermediate process; it never returns.
[[noreturn]] void StartAndWait(const SpawnSettings& settings, const char* program,
                               char* const argv[], bool wait) {
  // The opener's end must be signalled even where the calculator ignores SIGCHLD.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &defaultAction, nullptr);
  pid_t opener = 0;
  if (posix_spawn(&opener, program, settings.actions(), settings.attributes(), argv, environ) !=
      0) {
    _exit(kOpenerNotStarted);
  }
  if (wait) {
    WaitUntilEnded(opener);
  } else {
    WaitAtMost(opener, kSettleMilliseconds);
  }
  _exit(kOpenerStarted);
}

bool IsStartableFile(const std::string& path) {
  struct stat file {};
  return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool LaunchCommandLine(std::string_view commandLine, bool wait, std::optional<int>) {
  // The show mode is a Windows notion; a program started here shows itself as it sees fit.
  ProgramAndArgument split = SplitAtFirstBlank(commandLine);
  const char* searchPath = std::getenv("PATH");
  const std::optional<std::string> program = FindProgramOnSearchPath(
      split.program, searchPath != nullptr ? searchPath : kDefaultSearchPath, IsStartableFile);
  if (!program) return false;
  char* argv[3] = {split.program.data(), nullptr, nullptr};
  if (split.argument) argv[1] = split.argument->data();

  SpawnSettings settings;
  if (!settings.ready()) return false;

  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t intermediate = fork();
  if (intermediate == 0) StartAndWait(settings, program->c_str(), argv, wait);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (intermediate < 0) return false;

  int status = 0;
  pid_t ended;
  do {
    ended = waitpid(intermediate, &status, 0);
  } while (ended < 0 && errno == EINTR);
  return ended == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == kOpenerStarted;
}

}  // namespace pelorin
