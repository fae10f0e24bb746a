#include "archive/path_text.h"

#include <algorithm>

namespace pelorin::archive {
namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string PathText(const std::filesystem::path& path) {
  // One kind of separator: a folder typed with '/' and a file name joined to it would read
  // "client/Data\Mon1.WIX" on Windows.
  std::filesystem::path shown = path;
  const std::u8string text = shown.make_preferred().u8string();
  return std::string(text.begin(), text.end());
}

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = PathText(path.extension());
  if (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  std::transform(ext.begin(), ext.end(), ext.begin(), LowerAscii);
  return ext;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

}  // namespace pelorin::archive
