// Pure rules of the run time: the fatal error box text and the message-box conventions.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/text.h"

namespace pelorin {

// "运行时出错!\r\n\r\n", then "错误代码：<code>\r\n\r\n" when code is not 0, then
// "错误信息：<message>\r\n" when the message is not empty. GBK in, GBK out.
GbkText FatalErrorText(std::string_view gbkMessage, std::int32_t code);

inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbSystemModal = 0x1000;
inline constexpr std::uint32_t kMbTaskModal = 0x2000;

// Adds the task-modal bit unless the system-modal bit is set.
std::uint32_t MessageBoxStyle(std::uint32_t flags);
// Windows button id (IDOK 1 ... IDNO 7) to the program's button code (OK 0 ... No 6).
int ButtonCodeFromId(int buttonId);

}  // namespace pelorin
