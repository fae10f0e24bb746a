// Work handed from another thread to the window's thread: each task travels in a posted
// message and runs when the window's message loop reaches it.
#pragma once

#include <windows.h>

#include <functional>

namespace pelorin::win32::pictures {

inline constexpr UINT kRunPostedTask = WM_APP + 1;

// Posts the task to the window; a task that cannot be posted (the window is gone) is dropped.
void PostTask(HWND window, std::function<void()> task);
// Runs the task a kRunPostedTask message carries and frees it.
void RunPostedTask(LPARAM task);
// Frees the tasks still waiting in this thread's queue for the window, without running them.
void DiscardPostedTasks(HWND window);

}  // namespace pelorin::win32::pictures
