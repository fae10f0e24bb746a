// Writes the item list's fixture (item_pane_fixture.h) for the Windows end-to-end test and the
// screenshots, and prints where the Looks field of each item of StdItems.DB lies, as JSON.
//
//   item_pane_fixture FOLDER
#include "item_pane_fixture.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: item_pane_fixture FOLDER\n");
    return 2;
  }
  namespace testing = pelorin::browser::testing;
  try {
    if (!testing::WriteItemFixture(argv[1])) {
      std::fprintf(stderr, "item_pane_fixture: a file could not be written\n");
      return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "item_pane_fixture: %s\n", failure.what());
    return 1;
  }
  std::string offsets = "{\"looks_offsets\": [";
  for (std::size_t i = 0; i < testing::FixtureItems().size(); ++i) {
    offsets += (i ? ", " : "") + std::to_string(testing::FixtureLooksOffset(std::int64_t(i) + 1));
  }
  std::printf("%s]}\n", offsets.c_str());
  return 0;
}
