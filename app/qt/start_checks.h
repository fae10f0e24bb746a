// What the Linux program checks before its window can show: a graphical display to open, and
// fonts that can draw its Chinese texts. Each check says in one line what is missing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::qt {

// An environment variable's value, or none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup ProcessEnvironment();

// The variable through which the toolkit looks for a display: WAYLAND_DISPLAY or DISPLAY, or
// QT_QPA_PLATFORM for any other platform named there.
std::string DisplayVariableTried(const EnvironmentLookup& environment);

// The one line shown when no display could be opened: that a graphical display is needed and
// which variable was tried, with its value.
std::string NoDisplayMessage(const EnvironmentLookup& environment);

// While it lives, the toolkit's start-up messages are held back; if the toolkit gives up for want
// of a display, the program prints NoDisplayMessage and ends with exit code 1 instead of
// aborting. Held messages are passed on when the guard ends.
class DisplayStartGuard {
 public:
  DisplayStartGuard();
  ~DisplayStartGuard();
  DisplayStartGuard(const DisplayStartGuard&) = delete;
  DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

// One line per font of the layout ("宋体", "楷体_GB2312") for which none of the faces tried is
// installed, naming the faces looked for.
std::vector<std::string> MissingFontMessages(const std::function<bool(const std::string&)>& installed);

}  // namespace pelorin::qt
