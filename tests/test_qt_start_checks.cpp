// The start-up checks' messages: which display variable was tried, and which fonts are missing.
#include <gtest/gtest.h>

#include <map>

#include "app/qt/start_checks.h"

namespace pelorin::qt {
namespace {

// The lambda holds its own copy of the map, so the lookup stays valid after the argument is gone.
// A missing name gives std::nullopt.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(NoDisplay, NamesTheVariableTriedAndItsValue) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* variable;
    const char* tried;
  };
  // An empty DISPLAY counts as not set. XDG_SESSION_TYPE=wayland switches the check to
  // WAYLAND_DISPLAY. A QT_QPA_PLATFORM naming neither xcb nor a Wayland platform is itself
  // reported, with its whole value.
  const Case cases[] = {
      {{}, "DISPLAY", "DISPLAY is not set"},
      {{{"DISPLAY", ":99"}}, "DISPLAY", "DISPLAY=:99 could not be opened"},
      {{{"DISPLAY", ""}}, "DISPLAY", "DISPLAY is not set"},
      {{{"XDG_SESSION_TYPE", "wayland"}}, "WAYLAND_DISPLAY", "WAYLAND_DISPLAY is not set"},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, "DISPLAY", "DISPLAY=:1 could not be opened"},
      {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       "WAYLAND_DISPLAY",
       "WAYLAND_DISPLAY=wayland-0 could not be opened"},
      {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}},
       "QT_QPA_PLATFORM",
       "QT_QPA_PLATFORM=vnc:size=800x600 could not be opened"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayVariableTried(Environment(c.environment)), c.variable) << c.tried;
    std::string message = NoDisplayMessage(Environment(c.environment));
    EXPECT_NE(message.find("needs a graphical display"), std::string::npos) << message;
    EXPECT_NE(message.find(c.tried), std::string::npos) << message;
    // The message must stay on one line.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// Each of the two layout fonts has alternative faces, and a message appears only when none of that
// font's faces is installed.
TEST(MissingFonts, NamesEachLayoutFontWithoutAnyInstalledFace) {
  auto none = [](const std::string&) { return false; };
  std::vector<std::string> messages = MissingFontMessages(none);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("宋体"), std::string::npos);
  EXPECT_NE(messages[0].find("AR PL UMing CN"), std::string::npos);
  EXPECT_NE(messages[1].find("楷体_GB2312"), std::string::npos);
  EXPECT_NE(messages[1].find("AR PL UKai CN"), std::string::npos);

  // Installing the Kai face covers only the second font, so only the first font is still reported.
  auto onlyKai = [](const std::string& family) { return family == "AR PL UKai CN"; };
  messages = MissingFontMessages(onlyKai);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("宋体"), std::string::npos);

  auto zenHei = [](const std::string& family) { return family == "WenQuanYi Zen Hei"; };
  EXPECT_TRUE(MissingFontMessages(zenHei).empty());  // one face stands in for both
}

}  // namespace
}  // namespace pelorin::qt
