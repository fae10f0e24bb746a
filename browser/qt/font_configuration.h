// The system's font configuration, read on another thread from the start of the program. The
// window's first text needs it, and reading it (the configuration files, the font caches) takes
// about as long as the toolkit's own start, which it then overlaps on another core.
#pragma once

#include <thread>

namespace pelorin::browser::qt {

class FontConfigurationReading {
 public:
  FontConfigurationReading();   // starts reading
  ~FontConfigurationReading();  // waits
  FontConfigurationReading(const FontConfigurationReading&) = delete;
  FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;

  // Waits until the configuration is read. Call it before the toolkit lays out its first text:
  // the toolkit reads the configuration itself when it is not read yet, and would read it a
  // second time beside this thread.
  void Wait();

 private:
  std::thread reading_;
};

}  // namespace pelorin::browser::qt
