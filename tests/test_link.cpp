// The pure parts of the website link: show modes, how a command line is read and where its
// program is found, and the website command itself.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "app/maker_texts.h"
#include "link/command_line.h"
#include "link/show_mode.h"
#include "link/website_command.h"

namespace pelorin {
namespace {

// A mode that is left out gives 1; others are clamped to 1..6 and then mapped 1→0, 2→1, 3→2, 4→3,
// 5→4, 6→6, so no mode yields 5. INT_MIN and INT_MAX check that the clamping holds at the int
// limits.
TEST(ShowMode, MapsToTheWindowsShowCommand) {
  struct Case {
    std::optional<int> mode;
    int command;
  };
  const Case cases[] = {
      {std::nullopt, 1},  // left out: normal
      {INT_MIN, 0},       // below 1 counts as 1: hide
      {-1, 0},
      {0, 0},
      {1, 0},
      {2, 1},
      {3, 2},
      {4, 3},
      {5, 4},
      {6, 6},
      {7, 6},  // above 6 counts as 6: minimize
      {1000, 6},
      {INT_MAX, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsShowCommand(c.mode), c.command)
        << "show mode " << (c.mode ? std::to_string(*c.mode) : std::string("left out"));
  }
}

// The expected line is the opener's name, exactly one space, and the address with nothing quoted.
TEST(WebsiteCommand, IsTheOpenerOneBlankAndTheAddress) {
  const std::string address = "http://shop.test/";
  EXPECT_EQ(WebsiteCommandLineFor(Desktop::Windows, address), "explorer.exe http://shop.test/");
  EXPECT_EQ(WebsiteCommandLineFor(Desktop::MacOs, address), "open http://shop.test/");
  EXPECT_EQ(WebsiteCommandLineFor(Desktop::Freedesktop, address), "xdg-open http://shop.test/");
}

// Runs the build's real command line back through SplitAtFirstBlank: the program must be this
// desktop's opener and the rest exactly the website address.
TEST(WebsiteCommand, OfThisBuildHandsTheMakersAddressToTheOpenerAsOneArgument) {
  const std::string_view commandLine = WebsiteCommandLine();
  const ProgramAndArgument split = SplitAtFirstBlank(commandLine);
  EXPECT_EQ(split.program, AddressOpener(ThisDesktop()));
  ASSERT_TRUE(split.argument.has_value()) << commandLine;
  EXPECT_EQ(*split.argument, WebsiteAddress());
  EXPECT_EQ(split.argument->rfind("http://", 0), 0u) << *split.argument;
  for (char c : commandLine) {
    EXPECT_TRUE(c >= ' ' && c < 0x7F) << "not printable ASCII: " << static_cast<int>(c);
  }
  // An address with a space, tab or quote would no longer come back from the split as one whole
  // argument.
  EXPECT_EQ(split.argument->find_first_of(" \t\""), std::string::npos)
      << "the address must stay one argument on every platform";
}

TEST(CommandLine, SplitsAtTheFirstBlankOnly) {
  struct Case {
    const char* commandLine;
    ProgramAndArgument expected;
  };
  // Only a space splits; a tab does not. A trailing space leaves no argument, a leading one leaves
  // an empty program, and everything after the first space, shell characters and repeated blanks
  // included, is kept verbatim.
  const Case cases[] = {
      {"xdg-open http://a.test/", {"xdg-open", "http://a.test/"}},
      {"xdg-open", {"xdg-open", std::nullopt}},
      {"xdg-open ", {"xdg-open", std::nullopt}},
      {"", {"", std::nullopt}},
      {" http://a.test/", {"", "http://a.test/"}},
      {"open a b  c", {"open", "a b  c"}},
      {"open  x", {"open", " x"}},
      {"open http://a.test/;rm -rf ~", {"open", "http://a.test/;rm -rf ~"}},
      {"open \"$(reboot)\"", {"open", "\"$(reboot)\""}},
      {"open\thttp://a.test/", {"open\thttp://a.test/", std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitAtFirstBlank(c.commandLine), c.expected) << "\"" << c.commandLine << "\"";
  }
}

TEST(CommandLine, BareWindowsProgramNamesComeFromTheWindowsFolder) {
  struct Case {
    const char* folder;
    const char* commandLine;
    std::optional<std::string> application;
  };
  const Case cases[] = {
      {"C:\\Windows", "explorer.exe http://a.test/", "C:\\Windows\\explorer.exe"},
      {"C:\\Windows", "explorer.exe", "C:\\Windows\\explorer.exe"},
      {"C:\\Windows", "explorer.exe\thttp://a.test/", "C:\\Windows\\explorer.exe"},
      {"C:\\Windows", "explorer http://a.test/", "C:\\Windows\\explorer.exe"},
      {"D:\\WINNT", "EXPLORER.EXE http://a.test/", "D:\\WINNT\\EXPLORER.EXE"},
      {"C:\\", "explorer.exe http://a.test/", "C:\\explorer.exe"},
      // The program is already named with its place: Windows does no search for it.
      {"C:\\Windows", "C:\\Tools\\open.exe http://a.test/", std::nullopt},
      {"C:\\Windows", ".\\explorer.exe http://a.test/", std::nullopt},
      {"C:\\Windows", "\"C:\\Program Files\\open.exe\" http://a.test/", std::nullopt},
      {"C:\\Windows", "tools/open.exe http://a.test/", std::nullopt},
      // Nothing to name.
      {"C:\\Windows", "", std::nullopt},
      {"C:\\Windows", " explorer.exe", std::nullopt},
      {"", "explorer.exe http://a.test/", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsApplicationName(c.folder, c.commandLine), c.application)
        << "folder \"" << c.folder << "\", command line \"" << c.commandLine << "\"";
  }
}

TEST(CommandLine, ProgramsAreSearchedOnlyInAbsoluteFolders) {
  // Files that could be started: the real opener in /usr/bin and a planted one in every folder
  // that is not absolute.
  const std::set<std::string> programs = {"/usr/bin/opener", "/opt/tools/opener", "opener",
                                          "./opener", "bin/opener", "/home/u/opener"};
  // Stands in for the file check, so the search is tested without touching the disk.
  const auto isProgram = [&](const std::string& path) { return programs.count(path) > 0; };
  struct Case {
    const char* name;
    const char* searchPath;
    std::optional<std::string> found;
  };
  // Entries are tried in order and the first hit wins, and a trailing slash on an entry is not
  // doubled. Empty and relative entries are skipped, so "bin:." finds nothing even though
  // bin/opener exists. A name with a slash is never searched: an absolute one is returned only if
  // it is a program, and a relative one is refused.
  const Case cases[] = {
      {"opener", "/usr/bin:/bin", "/usr/bin/opener"},
      {"opener", "/bin:/usr/bin/", "/usr/bin/opener"},
      {"opener", "/opt/tools:/usr/bin", "/opt/tools/opener"},
      // Empty entries and relative folders are the current folder: passed over.
      {"opener", "/usr/local/bin:/bin:", std::nullopt},
      {"opener", ":/usr/bin", "/usr/bin/opener"},
      {"opener", "/sbin::/usr/bin", "/usr/bin/opener"},
      {"opener", ".:/usr/bin", "/usr/bin/opener"},
      {"opener", "bin:.", std::nullopt},
      {"opener", "", std::nullopt},
      {"missing", "/usr/bin:/bin", std::nullopt},
      {"", "/usr/bin", std::nullopt},
      // A name that says where the program lies is not searched; only an absolute one is used.
      {"/home/u/opener", "/usr/bin", "/home/u/opener"},
      {"/usr/bin/missing", "/usr/bin", std::nullopt},
      {"./opener", "/usr/bin", std::nullopt},
      {"bin/opener", "/usr/bin", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindProgramOnSearchPath(c.name, c.searchPath, isProgram), c.found)
        << "\"" << c.name << "\" on \"" << c.searchPath << "\"";
  }
}

}  // namespace
}  // namespace pelorin
