/*
 * Pure run-time rules: the GBK fatal error text, and the message-box flag and button-id mappings.
 */
#include "app/runtime_rules.h"

#include <string>

namespace pelorin {

GbkText FatalErrorText(std::string_view gbkMessage, std::int32_t code) {
  GbkText text = GbkFromUtf8("运行时出错!\r\n\r\n");
  if (code != 0) text += GbkFromUtf8("错误代码：") + std::to_string(code) + "\r\n\r\n";
  if (!gbkMessage.empty()) {
    text += GbkFromUtf8("错误信息：");
    text += gbkMessage;
    text += "\r\n";
  }
  return text;
}

std::uint32_t MessageBoxStyle(std::uint32_t flags) {
  // For example, 0x10 (the error icon) gives 0x2010, while 0x1010 comes back unchanged.
  return (flags & kMbSystemModal) ? flags : (flags | kMbTaskModal);
}

int ButtonCodeFromId(int buttonId) {
  // IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7.
  if (buttonId >= 1 && buttonId <= 7) return buttonId - 1;
  // Ids outside 1 to 7 give 0, the same code as IDOK.
  return 0;
}

}  // namespace pelorin
