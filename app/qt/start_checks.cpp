/*
 * Runs the start-up checks before the window shows. DisplayStartGuard puts in a Qt message handler
 * that stores each non-fatal toolkit message in a heap list. On a fatal message it prints the
 * no-display line, built from the process environment, and ends with exit code 1. The guard's
 * destructor puts back the previous handler and replays the stored messages in order.
 * DisplayVariableTried chooses the variable from QT_QPA_PLATFORM, or from XDG_SESSION_TYPE when no
 * platform is named, and NoDisplayMessage says whether that variable was unset or could not be
 * opened. MissingFontMessages asks a predicate from the caller about each family that
 * FontFamiliesFor lists.
 */
#include "app/qt/start_checks.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "app/qt/fonts.h"

namespace pelorin::qt {
namespace {

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

// The guard's constructor fills both and its destructor clears the list, so HoldOrGiveUp may only
// run while a guard lives.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The toolkit found no display to start on: say so in one line and fail without an abort.
    std::string line = NoDisplayMessage(ProcessEnvironment());
    std::fprintf(stderr, "%s\n", line.c_str());
    // std::_Exit below runs no atexit handlers and need not flush stdio, so the line is flushed
    // first.
    std::fflush(stderr);
    std::_Exit(1);
  }
  // The category is copied into the held message, and a null category is kept as empty.
  heldMessages->push_back({type, context.category ? context.category : "", text});
}

std::string Joined(const QStringList& faces) {
  return faces.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::string DisplayVariableTried(const EnvironmentLookup& environment) {
  std::string platform = environment("QT_QPA_PLATFORM").value_or("");
  platform = platform.substr(0, platform.find(':'));  // options follow a colon
  if (platform.empty()) {
    // With QT_QPA_PLATFORM unset or naming only options, the session type decides:
    // XDG_SESSION_TYPE=wayland gives WAYLAND_DISPLAY, anything else DISPLAY.
    return environment("XDG_SESSION_TYPE") == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY";
  }
  if (platform.starts_with("wayland")) return "WAYLAND_DISPLAY";
  if (platform == "xcb") return "DISPLAY";
  // For example "wayland-egl:x" cuts to "wayland-egl" and gives WAYLAND_DISPLAY, while "offscreen"
  // gives QT_QPA_PLATFORM itself.
  return "QT_QPA_PLATFORM";
}

std::string NoDisplayMessage(const EnvironmentLookup& environment) {
  std::string variable = DisplayVariableTried(environment);
  std::optional<std::string> value = environment(variable.c_str());
  // An empty value counts as unset: DISPLAY="" gives "DISPLAY is not set", while DISPLAY=":0"
  // gives "DISPLAY=:0 could not be opened".
  std::string tried = value && !value->empty() ? variable + "=" + *value + " could not be opened"
                                               : variable + " is not set";
  return "pelorin needs a graphical display, but none was found: " + tried +
         " (start it in a desktop session, or set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM)";
}

DisplayStartGuard::DisplayStartGuard() {
  heldMessages = new std::vector<HeldMessage>();
  // The list exists before the handler goes in, so a message arriving at once has somewhere to go.
  previousHandler = qInstallMessageHandler(HoldOrGiveUp);
}

DisplayStartGuard::~DisplayStartGuard() {
  // The old handler goes back before the replay, so the replayed messages reach it and are not
  // appended to the list being walked.
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& message : *heldMessages) {
    QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  delete heldMessages;
  heldMessages = nullptr;
}

std::vector<std::string> MissingFontMessages(
    const std::function<bool(const std::string&)>& installed) {
  std::vector<std::string> messages;
  for (const char* face : {"宋体", "楷体_GB2312"}) {
    QStringList tried = FontFamiliesFor(face);
    bool found = false;
    // The || stops asking once a family is found, so the predicate is not called for the families
    // after it.
    for (const QString& family : tried) found = found || installed(family.toStdString());
    if (!found) {
      messages.push_back(std::string("pelorin: no font for ") + face + " is installed (looked for " +
                         Joined(tried) + "); its texts will show as empty boxes");
    }
  }
  return messages;
}

}  // namespace pelorin::qt
