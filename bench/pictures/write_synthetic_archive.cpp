// Writes one synthetic monster archive. Usage: write_synthetic_archive FOLDER STEM FORMAT [SLOTS]
// with FORMAT one of wil8, wil16, wzl8, wzl16.
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include "support/archive_writer.h"

int main(int argc, char* argv[]) {
  namespace writer = pelorin::archive_writer;
  const std::map<std::string, writer::SyntheticFormat> formats{
      {"wil8", writer::SyntheticFormat::Wil8},
      {"wil16", writer::SyntheticFormat::Wil16},
      {"wzl8", writer::SyntheticFormat::Wzl8},
      {"wzl16", writer::SyntheticFormat::Wzl16}};
  // Only three or four arguments with a known format key are accepted. Anything else prints the
  // usage and exits with 2; failures while writing exit with 1.
  if (argc < 4 || argc > 5 || !formats.contains(argv[3])) {
    std::fprintf(stderr, "usage: %s FOLDER STEM wil8|wil16|wzl8|wzl16 [SLOTS]\n", argv[0]);
    return 2;
  }
  try {
    // Slots default to 10000. std::stoi throws on text that is not a number or that overflows int,
    // and the catch below reports it.
    const int slots = argc == 5 ? std::stoi(argv[4]) : 10000;
    const auto written = writer::WriteSyntheticArchive(argv[1], argv[2], formats.at(argv[3]), slots);
    std::printf("%s\n", written.string().c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}
