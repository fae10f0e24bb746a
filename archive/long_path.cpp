/*
 * Turns absolute drive paths and UNC paths into the extended-length "\\?\" form by rebuilding the
 * root and normalising the rest of the path as text. In the rest, separators become backslashes
 * and "." and ".." parts are resolved. Paths already in that form or in device form come back
 * unchanged, as do relative or unrecognised paths.
 */
#include "archive/long_path.h"

#include <vector>

namespace pelorin::archive {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The parts after `root`, joined by backslashes, with "." left out and ".." taking the part
// before it away (never the root).
std::wstring Normalised(std::wstring root, std::wstring_view rest) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  // Using `<=` takes the part after the last separator. Doubled or trailing separators produce
  // empty parts, which are dropped: "a//b/../c/" gives the parts "a" and "c".
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::wstring_view part = rest.substr(start, end - start);
    if (part == L"..") {
      // A ".." with nothing before it is dropped, so "C:\..\x" becomes "\\?\C:\x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) root += L'\\';
    root += parts[i];
  }
  return root;
}

}  // namespace

std::wstring ExtendedLengthPath(std::wstring_view path) {
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
      (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3])) {
    return std::wstring(path);
  }
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
    return Normalised(std::wstring(L"\\\\?\\") + path[0] + L":\\", path.substr(3));
  }
  if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
    // \\server\share\rest: the server and share stay, the rest is normalised.
    std::size_t server_end = 2;
    while (server_end < path.size() && !IsSeparator(path[server_end])) ++server_end;
    std::size_t share_end = server_end + 1;
    while (share_end < path.size() && !IsSeparator(path[share_end])) ++share_end;
    // A path with no share name, such as "\\server", "\\server\" or "\\server\\x", is returned as
    // given.
    if (server_end >= path.size() || share_end == server_end + 1) return std::wstring(path);
    std::wstring root = L"\\\\?\\UNC\\";
    root.append(path.substr(2, server_end - 2));
    root += L'\\';
    root.append(path.substr(server_end + 1, share_end - server_end - 1));
    root += L'\\';
    return Normalised(std::move(root),
                      share_end < path.size() ? path.substr(share_end + 1) : std::wstring_view());
  }
  return std::wstring(path);
}

}  // namespace pelorin::archive
