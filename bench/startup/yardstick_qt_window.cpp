// The yardstick for the Linux program's start-up and memory: a plain Qt window of the program's
// client size, in the same style and fonts, that shows the start window's 18 controls with their
// texts at their places (plain labels, line edits, a push button and group boxes), and that
// starts the website opener before it shows, as the program's window does when it is created.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "yardstick_layout.h"

// The environment handed to posix_spawn, so the opener inherits this process's variables.
extern char** environ;

namespace {

using pelorin::yardstick::Control;
using pelorin::yardstick::Kind;

// The stand-in faces the program asks for, in its order.
const QStringList kSongTiFaces{"宋体",           "SimSun",         "NSimSun",
                               "AR PL UMing CN", "AR PL UMing TW", "WenQuanYi Zen Hei"};
const QStringList kKaiTiFaces{"楷体_GB2312",   "KaiTi_GB2312",     "KaiTi", "楷体", "AR PL UKai CN",
                              "AR PL UKai TW", "WenQuanYi Zen Hei"};

// Antialiasing is off, bitmap strikes are preferred and hinting is full, so the small Song text is
// drawn crisp rather than smoothed.
QFont CrispFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies(kSongTiFaces);
  font.setPixelSize(pixelHeight);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferBitmap));
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// DefaultGui and SongTi12 give the same crisp 12-pixel face. Only KaiTi29Bold leaves the switch
// and reaches the antialiased 29-pixel bold Kai font below.
QFont FontOf(pelorin::yardstick::Font font) {
  switch (font) {
    case pelorin::yardstick::Font::DefaultGui:
    case pelorin::yardstick::Font::SongTi12:
      return CrispFont(12, false);
    case pelorin::yardstick::Font::SongTi12Bold:
      return CrispFont(12, true);
    case pelorin::yardstick::Font::KaiTi29Bold:
      break;
  }
  QFont kai;
  kai.setFamilies(kKaiTiFaces);
  kai.setPixelSize(29);
  kai.setWeight(QFont::Bold);
  kai.setStyleStrategy(QFont::PreferAntialias);
  return kai;
}

QWidget* MakeWidget(const Control& control, QWidget* window) {
  // The table's \r\n line breaks, found in the long instructions label and the maker credit,
  // become plain \n before Qt lays out the text.
  const QString text = QString::fromStdString(pelorin::yardstick::TextOf(control))
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  switch (control.kind) {
    case Kind::GroupBox:
      return new QGroupBox(text, window);
    case Kind::EditBox: {
      auto* edit = new QLineEdit(window);
      edit->setAlignment(Qt::AlignCenter);
      // A maxLength of 0 means no limit, so setMaxLength is skipped and Qt's default stays.
      if (control.maxLength > 0) edit->setMaxLength(control.maxLength);
      edit->setReadOnly(control.readOnly);
      return edit;
    }
    case Kind::Button:
      return new QPushButton(text, window);
    case Kind::Picture:
      // A picture cell keeps its place on the window but shows nothing.
      return new QLabel(window);
    case Kind::Label:
      break;
  }
  auto* label = new QLabel(text, window);
  label->setTextFormat(Qt::PlainText);
  // One-line labels do not wrap and are centred vertically; the others wrap and start at the top.
  label->setWordWrap(!control.oneLine);
  const Qt::Alignment horizontal = control.centred ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(horizontal | (control.oneLine ? Qt::AlignVCenter : Qt::AlignTop));
  if (control.red) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(colours);
  }
  return label;
}

// The website launch, made as the program makes it: a short-lived intermediate process starts
// the opener (found on the absolute folders of PATH, its standard files on /dev/null, in a
// session of its own) and waits until it ends or a second has passed; the window waits for the
// intermediate.
std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The test uses <= so the segment after the last colon is visited too. For "/a:" the folders are
  // "/a" and then "", and the empty one is skipped. The loop ends once start passes the string's
  // end.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // Empty and relative entries are skipped, so the current directory is never searched.
    if (!folder.empty() && folder.front() == '/') {
      const std::string candidate = folder + "/" + name;
      struct stat file {};
      if (stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
          access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return std::nullopt;
}

long MillisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative. From 1.9 s to 2.1 s this gives 1×1000 + (−800) = 200 ms.
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}

// Runs only in the forked intermediate. _exit skips the atexit handlers and static destructors
// this copy of the window process would otherwise run.
[[noreturn]] void StartOpenerAndWait(const char* program, char* const argv[],
                                     const posix_spawn_file_actions_t* actions,
                                     const posix_spawnattr_t* attributes) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  // SIGCHLD is reset to its default in case it was inherited as ignored. With an ignored SIGCHLD
  // the opener would be reaped automatically and waitpid could not wait for it.
  sigaction(SIGCHLD, &defaultAction, nullptr);
  pid_t opener = 0;
  // A failed spawn exits with 127. The window never reads this status.
  if (posix_spawn(&opener, program, actions, attributes, argv, environ) != 0) _exit(127);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  // SIGCHLD is still blocked here, because the parent blocked every signal before fork. That lets
  // sigtimedwait take it synchronously.
  sigset_t childEnded;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  for (;;) {
    const pid_t ended = waitpid(opener, nullptr, WNOHANG);
    if (ended == opener || (ended < 0 && errno != EINTR)) break;
    // This is what is left of the one-second budget. After 350 ms it is 650, giving a timeout of
    // {0, 650000000}.
    const long left = 1000 - MillisecondsSince(start);
    if (left <= 0) break;
    const timespec timeout{left / 1000, (left % 1000) * 1'000'000};
    // The result is ignored. Whether the wait is woken by SIGCHLD or ends by timing out, the loop
    // checks waitpid and the budget again.
    sigtimedwait(&childEnded, nullptr, &timeout);
  }
  _exit(0);
}

// Does nothing when xdg-open is not found. Otherwise it blocks the caller until the intermediate
// ends, which takes at most about a second.
void LaunchWebsite(const std::string& address) {
  const std::optional<std::string> program = FindOnPath("xdg-open");
  if (!program) return;
  std::string name = "xdg-open";
  std::string argument = address;
  // posix_spawn takes non-const char*, so the arguments live in strings that outlive the fork.
  char* argv[] = {name.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // The empty mask unblocks every signal in the opener, undoing the all-blocked mask it would
  // inherit. The full default set resets every handler, and SETSID gives the opener a session of
  // its own.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  sigset_t previous;
  // Every signal is blocked across fork, so the intermediate starts with SIGCHLD already blocked.
  // The parent restores its own mask right after.
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t intermediate = fork();
  if (intermediate == 0) StartOpenerAndWait(program->c_str(), argv, &actions, &attributes);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // A failed fork returns −1 and nothing is waited for. The wait is retried only when a signal
  // interrupts it.
  if (intermediate > 0) {
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The classic Windows style is used when Qt provides it; otherwise the platform default stays.
  if (QStyle* classic = QStyleFactory::create("Windows")) QApplication::setStyle(classic);
  QApplication::setFont(CrispFont(12, false));

  QWidget window;
  window.setWindowTitle("PelorinV1.0 yardstick");
  window.setMinimumSize(pelorin::yardstick::kClientWidth, pelorin::yardstick::kClientHeight);
  window.resize(pelorin::yardstick::kClientWidth, pelorin::yardstick::kClientHeight);
  // Widgets are created in table order, so later ones lie on top of earlier ones. Each one
  // overrides the application font with its table font.
  for (const Control& control : pelorin::yardstick::kControls) {
    QWidget* widget = MakeWidget(control, &window);
    widget->setFont(FontOf(control.font));
    widget->setGeometry(control.left, control.top, control.width, control.height);
  }

  // The launch comes before show, so the measured start-up includes the wait for the intermediate.
  LaunchWebsite(pelorin::yardstick::WebsiteAddress());

  window.show();
  // The window is centred by the table's outer size, not its real frame. On a 1920×1080 screen it
  // moves to (734, 335).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize full = screen->geometry().size();
    window.move((full.width() - pelorin::yardstick::kOuterWidth) / 2,
                (full.height() - pelorin::yardstick::kOuterHeight) / 2);
  }
  return QApplication::exec();
}
