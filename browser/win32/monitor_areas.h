// The work areas of the monitors there are now (without the taskbar), for the browser's
// screen rules.
#pragma once

#include <vector>

#include "browser/pictures/screen_fit.h"

namespace pelorin::win32::pictures {

std::vector<browser::ScreenArea> MonitorWorkAreas();

}  // namespace pelorin::win32::pictures
