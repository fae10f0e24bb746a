/*
 * Counts slot states from headers only, and a CensusWorker runs these counts on one low-priority
 * thread, opening each archive afresh and handing each result to deliver on that thread.
 */
#include "browser/pictures/archive_census.h"

#include "browser/pictures/worker_priority.h"

namespace pelorin::browser {

std::optional<SlotCensus> CountSlots(const archive::Archive& archive, std::stop_token stop) {
  SlotCensus census;
  for (std::int64_t slot = 0; slot < archive.SlotCount(); ++slot) {
    // The stop flag is read every 1024 slots, slot 0 included, so a stop is seen before any header
    // is read.
    if (slot % 1024 == 0 && stop.stop_requested()) return std::nullopt;
    switch (archive.Header(slot).state) {
      case archive::SlotState::Picture:
        ++census.pictures;
        break;
      case archive::SlotState::Empty:
        ++census.empty;
        break;
      case archive::SlotState::Damaged:
        ++census.damaged;
        break;
    }
  }
  return census;
}

CensusWorker::CensusWorker(std::vector<std::pair<std::size_t, std::filesystem::path>> archives,
                           Deliver deliver)
    : thread_([archives = std::move(archives), deliver = std::move(deliver)](std::stop_token stop) {
        LowerCurrentThreadPriority();
        for (const auto& [row, file] : archives) {
          if (stop.stop_requested()) return;
          try {
            const auto opened = archive::OpenArchive(file, archive::PageResidency::Bounded);
            const std::optional<SlotCensus> census = CountSlots(*opened, stop);
            // A stopped count ends the whole worker; nothing partial is delivered.
            if (!census) return;
            deliver(row, *census);
          } catch (const archive::ArchiveError&) {
            // The list already says why it cannot be read.
          }
        }
      }) {}

CensusWorker::~CensusWorker() {
  // join waits for the thread, so deliver is not called after the destructor returns.
  thread_.request_stop();
  thread_.join();
}

}  // namespace pelorin::browser
