/*
 * Collects the work area of each monitor as left, top, width and height. EnumDisplayMonitors is
 * given a capture-free callback, which gets the result vector through the LPARAM.
 */
#include "browser/win32/monitor_areas.h"

#include <windows.h>

namespace pelorin::win32::pictures {

std::vector<browser::ScreenArea> MonitorWorkAreas() {
  std::vector<browser::ScreenArea> areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM found) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        // A monitor whose info can't be read is skipped, and returning TRUE keeps the enumeration
        // going.
        if (GetMonitorInfoW(monitor, &info)) {
          const RECT& work = info.rcWork;
          reinterpret_cast<std::vector<browser::ScreenArea>*>(found)->push_back(
              {work.left, work.top, work.right - work.left, work.bottom - work.top});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace pelorin::win32::pictures
