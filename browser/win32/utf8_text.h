// The browser's texts are UTF-8; Windows takes and gives UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace pelorin::win32::pictures {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace pelorin::win32::pictures
