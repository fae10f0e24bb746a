// Writes the monster list's fixture (monster_pane_fixture.h) for the Windows end-to-end test and
// the screenshots, and prints where the Appr field of each monster of Monster.DB lies, as JSON.
//
//   monster_pane_fixture FOLDER
#include "monster_pane_fixture.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: monster_pane_fixture FOLDER\n");
    return 2;
  }
  namespace testing = pelorin::browser::testing;
  try {
    if (!testing::WriteMonsterFixture(argv[1])) {
      std::fprintf(stderr, "monster_pane_fixture: a file could not be written\n");
      return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "monster_pane_fixture: %s\n", failure.what());
    return 1;
  }
  std::string offsets = "{\"code_offsets\": [";
  for (std::size_t i = 0; i < testing::FixtureMonsters().size(); ++i) {
    offsets += (i ? ", " : "") + std::to_string(testing::FixtureCodeOffset(std::int64_t(i) + 1));
  }
  std::printf("%s]}\n", offsets.c_str());
  return 0;
}
