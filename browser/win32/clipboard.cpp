/*
 * Copies text to the clipboard as a null-terminated UTF-16 block in movable global memory. The
 * block stays this function's until SetClipboardData accepts it, so each failing path frees it
 * here, and a successful hand-over leaves it with the system.
 */
#include "browser/win32/clipboard.h"

#include <cstring>

namespace pelorin::win32::pictures {

bool CopyToClipboard(HWND owner, std::wstring_view text) {
  // One wchar_t more than the text, for the terminating null written below.
  const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return false;
  void* target = GlobalLock(memory);
  std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
  static_cast<wchar_t*>(target)[text.size()] = L'\0';
  GlobalUnlock(memory);
  // Another program may hold the clipboard for a moment.
  bool opened = false;
  // Up to ten tries, 20 ms apart, so about 200 ms at most before giving up.
  for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(owner)); ++attempt) Sleep(20);
  if (!opened) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  // Memory the clipboard took must not be freed here; only a refused block is freed.
  if (!placed) GlobalFree(memory);
  return placed;
}

}  // namespace pelorin::win32::pictures
