// The progress bar that long commands draw on a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace pelorin::cli {

// One frame of the bar, drawn over the previous one: "\r[#####     ]  50% 5/10".
std::string ProgressBarFrame(std::int64_t done, std::int64_t total);

// Draws frames only when the shown percentage changes, and ends the bar with a line end.
class ProgressBar {
 public:
  ProgressBar(std::int64_t total, bool shown) : total_(total), shown_(shown) {}
  // The frame to write for `done` items, or "" when nothing changed.
  std::string Update(std::int64_t done);
  std::string Finish();

 private:
  std::int64_t total_;
  bool shown_;
  int last_percent_ = -1;
};

}  // namespace pelorin::cli
