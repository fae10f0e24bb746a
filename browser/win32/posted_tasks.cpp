/*
 * Moves a task to the window's thread as a heap-allocated std::function whose pointer travels in a
 * kRunPostedTask message's LPARAM; the handler passes that LPARAM to RunPostedTask.
 */
#include "browser/win32/posted_tasks.h"

#include <memory>

namespace pelorin::win32::pictures {

void PostTask(HWND window, std::function<void()> task) {
  auto carried = std::make_unique<std::function<void()>>(std::move(task));
  if (PostMessageW(window, kRunPostedTask, 0, reinterpret_cast<LPARAM>(carried.get()))) {
    // The message takes ownership only once posting succeeds; if it fails, the unique_ptr frees
    // the task here.
    carried.release();
  }
}

void RunPostedTask(LPARAM task) {
  std::unique_ptr<std::function<void()>> carried(reinterpret_cast<std::function<void()>*>(task));
  if (carried && *carried) (*carried)();
}

void DiscardPostedTasks(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kRunPostedTask, kRunPostedTask, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
}

}  // namespace pelorin::win32::pictures
