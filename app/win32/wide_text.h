// The Win32 layer talks to Windows through the wide-character functions. The program's texts are
// GBK and its layout texts UTF-8; these convert at that edge, with code page 936 named explicitly
// so that the result does not depend on the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

#include "app/text.h"

namespace pelorin::win32 {

std::wstring WideFromGbk(std::string_view gbk);
GbkText GbkFromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace pelorin::win32
