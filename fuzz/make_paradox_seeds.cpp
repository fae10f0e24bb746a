// Writes starting inputs for the Paradox fuzzer with the test-side table writer:
//   make_paradox_seeds FOLDER
// a few small tables with the quirks real monster tables have.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/paradox_writer.h"

namespace pw = pelorin::paradox_writer;

namespace {

void Write(const std::filesystem::path& path, const pw::TableOptions& options) {
  const auto bytes = pw::WriteTable(options);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Small enough for the fuzzer: 1 KiB blocks and header, a few fields.
pw::TableOptions Small(std::uint8_t code_type) {
  pw::TableOptions options;
  options.fields = {{"Name", pw::kAlpha, 14},
                    {"Race", pw::kShort, 2},
                    {"APPR", code_type, static_cast<std::uint8_t>(code_type == pw::kLong ? 4 : 2)},
                    {"HP", pw::kLong, 4}};
  options.header_size = 1024;
  options.block_kib = 1;
  options.records_per_block = 2;
  options.records = {{"\xBC\xA6", 10}, {"Hen", std::nullopt}, {"\xC2\xB9", 32767}};
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_paradox_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  Write(folder / "short", Small(pw::kShort));
  pw::TableOptions shuffled = Small(pw::kLong);
  shuffled.block_numbers = {3, 1};
  shuffled.free_blocks = {2};
  Write(folder / "long_shuffled_with_free_block", shuffled);
  pw::TableOptions empty = Small(pw::kShort);
  empty.records.clear();
  Write(folder / "empty", empty);
  pw::TableOptions full = Small(pw::kShort);
  full.records[0].name = "\xB0\xEB\xCA\xDE\xC8\xCB\xD5\xBD\xCA\xBF\xD6\xAE\xCD\xF5";
  full.version = 0x09;
  full.file_type = 0;
  full.key_fields = 1;
  Write(folder / "full_name_older_version", full);
  return 0;
}
