// Writes the picture browser's end-to-end fixture: a client Data folder with three monster
// archives, built by the test-side archive writer.
//   Mon1  WIL, 8-bit, 40 sprites; slot 3 empty, slot 7 damaged (its offset points past the end),
//         slot 38 a 568 x 347 picture
//   Mon2  WZL, 8-bit, 1500 synthetic sprites (every 97th slot empty)
//   Mon3  unreadable: neither file has a valid title
//
//   picture_fixture_folder <folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace writer = pelorin::archive_writer;

namespace {

void WriteJunk(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << std::string(200, 'x');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_fixture_folder <folder>\n");
    return 2;
  }
  try {
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);

    std::vector<writer::Slot> slots;
    for (int index = 0; index < 40; ++index) slots.push_back(writer::SyntheticSprite(index, 7));
    slots[3] = std::nullopt;
    slots[38] = writer::NumberedPicture(568, 347);  // larger than the picture pane
    writer::BuiltArchive mon1 = writer::BuildWil(slots);
    mon1.SetIndexOffset(7, 0x7FFFFFF0u);
    mon1.WriteTo(folder, "Mon1");

    writer::WriteSyntheticArchive(folder, "Mon2", writer::SyntheticFormat::Wzl8, 1500);

    WriteJunk(folder / "Mon3.wil");
    WriteJunk(folder / "Mon3.wix");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "picture_fixture_folder: %s\n", failure.what());
    return 1;
  }
  return 0;
}
