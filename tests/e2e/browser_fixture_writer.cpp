// Writes a client folder for the picture browser's end-to-end checks and screenshots.
// Usage: browser_fixture_writer FOLDER
//   Mon1.wil/.wix   400 synthetic sprites, 8-bit
//   Mon2.wzl/.wzx   300 synthetic sprites, 16-bit, compressed
//   Mon3.wil/.wix   not an archive (listed as unreadable)
//   Mon18.wzl/.wzx  4400 synthetic sprites, so that code 176 (pictures 4320..) exists under 720
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "support/archive_writer.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  namespace writer = pelorin::archive_writer;
  const std::filesystem::path folder = argv[1];
  try {
    std::filesystem::create_directories(folder);
    writer::WriteSyntheticArchive(folder, "Mon1", writer::SyntheticFormat::Wil8, 400, 1);
    writer::WriteSyntheticArchive(folder, "Mon2", writer::SyntheticFormat::Wzl16, 300, 2);
    std::ofstream(folder / "Mon3.wil", std::ios::binary) << "not an archive";
    std::ofstream(folder / "Mon3.wix", std::ios::binary) << "not an index";
    writer::WriteSyntheticArchive(folder, "Mon18", writer::SyntheticFormat::Wzl8, 4400, 18);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), failure.what());
    return 1;
  }
  return 0;
}
