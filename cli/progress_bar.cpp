/*
 * Draws a 30-cell text bar with a right-aligned percentage and a done/total count, each frame
 * starting with a carriage return so it overwrites the last. ProgressBar keeps the last percentage
 * drawn and returns an empty string until the whole percentage moves.
 */
#include "cli/progress_bar.h"

namespace pelorin::cli {
namespace {

constexpr int kBarWidth = 30;

int Percent(std::int64_t done, std::int64_t total) {
  if (total <= 0) return 100;
  return static_cast<int>(done * 100 / total);
}

}  // namespace

std::string ProgressBarFrame(std::int64_t done, std::int64_t total) {
  // The bar is filled in proportion to done over total: 5 of 10 fills 5 * 30 / 10 = 15 cells and
  // shows " 50% 5/10". A total of zero or less draws a full bar at 100%.
  int filled = total <= 0 ? kBarWidth : static_cast<int>(done * kBarWidth / total);
  std::string percent = std::to_string(Percent(done, total));
  return "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
         std::string(3 - percent.size(), ' ') + percent + "% " + std::to_string(done) + "/" +
         std::to_string(total);
}

std::string ProgressBar::Update(std::int64_t done) {
  if (!shown_ || Percent(done, total_) == last_percent_) return "";
  last_percent_ = Percent(done, total_);
  return ProgressBarFrame(done, total_);
}

std::string ProgressBar::Finish() {
  if (!shown_) return "";
  return ProgressBarFrame(total_, total_) + "\n";
}

}  // namespace pelorin::cli
