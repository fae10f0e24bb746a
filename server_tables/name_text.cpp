#include "server_tables/name_text.h"

namespace pelorin::server_tables {

std::vector<std::string> GbkNamesToUtf8(const std::vector<std::string_view>& names) {
  // Names are converted a few kilobytes at a time, joined with NUL between them: no GBK
  // character holds a NUL byte, so a name cut inside a character converts as it would alone (to
  // the replacement character) and the NULs come out as NULs, which UTF-8 uses for nothing
  // else. Small pieces keep the buffers in memory the process already uses; one piece for a
  // whole table would touch fresh pages, which costs more here than the conversion calls saved.
  constexpr std::size_t kPiece = 4096;
  std::vector<std::string> out;
  out.reserve(names.size());
  std::string joined;
  std::size_t first = 0;
  while (first < names.size()) {
    joined.clear();
    std::size_t end = first;
    while (end < names.size() && (end == first || joined.size() + names[end].size() < kPiece)) {
      joined += names[end++];
      joined += '\0';
    }
    const std::string utf8 = GbkToUtf8(joined);
    std::string_view rest = utf8;
    for (std::size_t i = first; i < end; ++i) {
      const std::size_t stop = rest.find('\0');
      // Without a converter nothing comes out: each name then converts (to nothing) alone.
      out.push_back(stop == std::string_view::npos ? GbkToUtf8(names[i])
                                                   : std::string(rest.substr(0, stop)));
      rest.remove_prefix(stop == std::string_view::npos ? rest.size() : stop + 1);
    }
    first = end;
  }
  return out;
}

}  // namespace pelorin::server_tables
