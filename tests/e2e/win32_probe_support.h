// What the Windows end-to-end probes share: finding a program's top window and its dialog boxes
// from outside its process, asking windows for their texts without hanging on a busy one, and
// writing the answers as JSON (UTF-8): windows' controls, list boxes' lines, message boxes and
// the values a program keeps in the registry.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace pelorin::e2e {

std::string Utf8(const std::wstring& wide);
// The text as a JSON string, quotes and control characters escaped.
std::string JsonQuoted(const std::wstring& wide);
std::string RectJson(const RECT& rect);   // [left, top, right, bottom]
std::string WindowRectJson(HWND window);  // its rectangle on the screen

// Sends a message to a window of another process; -2 when it does not answer within 2 s.
LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
// The window's text, asked of the window itself (an edit box's contents); "<no answer>" when the
// window does not answer.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

struct TopWindow {
  HWND window = nullptr;
  DWORD process = 0;
};
// The first top-level window that `matches`, and its process.
TopWindow FindTopWindow(const std::function<bool(HWND)>& matches);
// The visible dialog boxes (message boxes included) of a process.
std::vector<HWND> VisibleDialogsOf(DWORD process);
// Every descendant of the window.
std::vector<HWND> ChildrenOf(HWND window);
// A message box's message: its static texts, without the icon's.
std::wstring DialogMessage(HWND dialog);

// The direct children of `parent` as a JSON object by control number, each an object of the
// members `members` writes for it (without the braces).
std::string ControlsJson(HWND parent, const std::function<std::string(HWND)>& members);
// The lines of a list box or a combo box as a JSON array, asked with the box's own messages for
// how many lines there are, a line's length and its text (LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT).
std::string LinesJson(HWND box, UINT count_message, UINT length_message, UINT text_message);
// A list box: its lines, the selected line, the first line on screen and a line's height.
std::string ListBoxJson(HWND list);
// Each dialog box's title, message and the labels of its visible buttons.
std::string DialogsJson(const std::vector<HWND>& dialogs);
// The string values under a registry key as a JSON object by name; null when there is no key.
std::string RegistryStringsJson(HKEY root, const wchar_t* path);

// Writes the text to standard output as it is (no code-page conversion).
void WriteToStandardOutput(const std::string& text);

}  // namespace pelorin::e2e
