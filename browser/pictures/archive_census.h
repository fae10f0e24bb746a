// How many of an archive's slots hold pictures, are empty (blank placeholders included) or are
// damaged, read from every slot's record header; and a thread that counts the archives of a
// folder one after another, so that the list can say pictures and slots apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "archive/archive.h"

namespace pelorin::browser {

struct SlotCensus {
  std::int64_t pictures = 0;
  std::int64_t empty = 0;
  std::int64_t damaged = 0;
  friend bool operator==(const SlotCensus&, const SlotCensus&) = default;
};

// Reads every slot's header; no picture is decoded, so a slot whose pixels turn out damaged
// only on decoding counts as a picture. None when `stop` asks to stop before the end.
std::optional<SlotCensus> CountSlots(const archive::Archive& archive, std::stop_token stop = {});

// Counts archives on its own thread, in the order given, and hands each census to `deliver` on
// that thread (with the archive's place in the list); an archive that cannot be opened is passed
// over. Stops between two archives when destroyed.
class CensusWorker {
 public:
  using Deliver = std::function<void(std::size_t row, SlotCensus census)>;
  CensusWorker(std::vector<std::pair<std::size_t, std::filesystem::path>> archives,
               Deliver deliver);
  ~CensusWorker();
  CensusWorker(const CensusWorker&) = delete;
  CensusWorker& operator=(const CensusWorker&) = delete;

 private:
  std::jthread thread_;
};

}  // namespace pelorin::browser
