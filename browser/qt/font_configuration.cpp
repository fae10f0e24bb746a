/*
 * Starts FcInit on its own thread at construction; Wait joins it at most once, and destruction
 * waits too.
 */
#include "browser/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace pelorin::browser::qt {

FontConfigurationReading::FontConfigurationReading() : reading_([] { FcInit(); }) {}

FontConfigurationReading::~FontConfigurationReading() { Wait(); }

void FontConfigurationReading::Wait() {
  if (reading_.joinable()) reading_.join();
}

}  // namespace pelorin::browser::qt
