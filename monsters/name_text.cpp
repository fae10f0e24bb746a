#include "monsters/name_text.h"

#include "app/text.h"

namespace pelorin::monsters {
namespace {

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      Append(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      Append(out, 0xFFFD);
    } else {
      Append(out, c);
    }
  }
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  bool ascii = true;
  for (char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(gbk);
  return Utf16ToUtf8(GbkToUtf16(gbk));
}

std::vector<std::string> GbkNamesToUtf8(const std::vector<std::string_view>& names) {
  // Names are converted a few kilobytes at a time, joined with NUL between them: no GBK
  // character holds a NUL byte, so a name cut inside a character converts as it would alone (to
  // U+FFFD) and the NULs come out as NULs. Small pieces keep the buffers in memory the process
  // already uses; one piece for a whole table would touch fresh pages, which costs more here
  // than the conversion calls saved.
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
    const std::u16string utf16 = GbkToUtf16(joined);
    std::u16string_view rest = utf16;
    for (std::size_t i = first; i < end; ++i) {
      const std::size_t stop = rest.find(u'\0');
      // Without a converter nothing comes out: each name then converts (to nothing) alone.
      out.push_back(stop == std::u16string_view::npos ? GbkToUtf8(names[i])
                                                      : Utf16ToUtf8(rest.substr(0, stop)));
      rest.remove_prefix(stop == std::u16string_view::npos ? rest.size() : stop + 1);
    }
    first = end;
  }
  return out;
}

}  // namespace pelorin::monsters
